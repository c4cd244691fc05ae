// The four positional arguments as given on the command line, and the
// settings they stand for.
#pragma once

#include <optional>
#include <string>

#include "cli/line_range.h"
#include "format/settings.h"

namespace tagloom {

struct Arguments {
  std::string units;
  std::string indentList;
  std::string breakList;
  std::string verbatimList;
  bool nestServerBlocks = false;
  CodeStart startIn = CodeStart::Markup;  // --start-in
  std::optional<LineRange> lines = std::nullopt;  // --lines: the plain filter re-lays only these
};

// Whether `name` is a style that --style takes.
bool isStyleName(const std::string& name);

// The settings that the style `name` stands for, before the settings given
// by name replace any of them.
Arguments styleArguments(const std::string& name);

// The settings of `arguments`; the units must hold at least two characters.
Settings settingsFrom(const Arguments& arguments);

}  // namespace tagloom
