// Search memory of the script formatter for the current line: where the next
// end tag of each form lies, so that a line holding many script elements or
// server blocks is searched once per marker, however long it is.
#pragma once

#include "driver/line_search.h"

namespace tagloom {

struct ScriptCache {
  MarkerCache scriptLower;  // "</script"
  MarkerCache scriptUpper;  // "</SCRIPT"
  MarkerCache scriptTitle;  // "</Script"
  MarkerCache serverClose;  // "?>"

  void reset() {
    scriptLower.reset();
    scriptUpper.reset();
    scriptTitle.reset();
    serverClose.reset();
  }
};

}  // namespace tagloom
