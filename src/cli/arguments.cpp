// Settings from the command line; see arguments.h.
#include "cli/arguments.h"

namespace tagloom {

Settings settingsFrom(const Arguments& arguments) {
  return Settings::fromArguments(arguments.units, arguments.indentList, arguments.breakList,
                                 arguments.verbatimList);
}

}  // namespace tagloom
