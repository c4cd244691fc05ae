// The four positional arguments as given on the command line, and the
// settings they stand for.
#pragma once

#include <string>

#include "format/settings.h"

namespace tagloom {

struct Arguments {
  std::string units;
  std::string indentList;
  std::string breakList;
  std::string verbatimList;
};

// The settings of `arguments`; the units must hold at least two characters.
Settings settingsFrom(const Arguments& arguments);

}  // namespace tagloom
