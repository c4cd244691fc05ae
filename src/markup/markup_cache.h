// Search memory of the markup scanner for the current line: where the next
// occurrence of each marker lies, so that scanning a line stays linear.
#pragma once

#include "driver/line_search.h"

namespace tagloom {

struct MarkupCache {
  void reset() {}
};

}  // namespace tagloom
