// Settings from the command line; see arguments.h.
#include "cli/arguments.h"

namespace tagloom {

Settings settingsFrom(const Arguments& arguments) {
  Settings settings = Settings::fromArguments(arguments.units, arguments.indentList, arguments.breakList,
                                              arguments.verbatimList);
  settings.nestServerBlocks = arguments.nestServerBlocks;
  settings.startIn = arguments.startIn;
  return settings;
}

bool isStyleName(const std::string& name) { return name == "html"; }

Arguments styleArguments(const std::string&) {
  // The layout that comes closest to careful authors' own (bench/layout.sh):
  // elements as HTML defines them, and lines broken only where the author
  // broke them (the line-break list empty). Markup is not nested in server code's
  // control structures: careful authors are split on it, and the whole
  // measured less with it.
  return Arguments{"4t", "html", "x", "D", false, CodeStart::Markup};
}

}  // namespace tagloom
