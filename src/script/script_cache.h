// Search memory of the script formatter for the current line (end-tag
// positions), so that a long line is searched once per marker.
#pragma once

#include "driver/line_search.h"

namespace tagloom {

struct ScriptCache {
  void reset() {}
};

}  // namespace tagloom
