// Command-line options; see options.h.
#include "cli/options.h"

#include <cstddef>

namespace tagloom {

namespace {

bool isOption(const std::string& arg) { return arg.rfind("--", 0) == 0 || arg == "-h" || arg == "-i"; }

CommandLine usageError(std::string problem, bool hint) {
  CommandLine line;
  line.action = Action::UsageError;
  line.problem = std::move(problem);
  line.hint = hint;
  return line;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  std::string fileOption;  // the spelling of --in-place or --check that was given
  size_t i = 0;
  for (; i < args.size() && isOption(args[i]); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      line.action = Action::Help;
      return line;
    }
    if (arg == "--version") {
      line.action = Action::Version;
      return line;
    }
    Action wanted;
    if (arg == "--in-place" || arg == "-i") {
      wanted = Action::InPlace;
    } else if (arg == "--check") {
      wanted = Action::Check;
    } else {
      return usageError("unknown option " + arg, true);
    }
    if (!fileOption.empty() && line.action != wanted) {
      return usageError(fileOption + " and " + arg + " cannot be used together", true);
    }
    line.action = wanted;
    fileOption = arg;
  }

  const size_t positional = args.size() - i;
  if (fileOption.empty()) {
    if (positional < 4) {
      line.action = Action::Banner;
      return line;
    }
    line.action = Action::Filter;
  } else if (positional <= 4) {
    return usageError(fileOption + " needs the four arguments and then at least one file", true);
  }

  line.arguments = Arguments{args[i], args[i + 1], args[i + 2], args[i + 3]};
  if (line.arguments.units.size() < 2) {
    return usageError("the units argument needs two characters, such as 4t", false);
  }
  if (line.action != Action::Filter) line.files.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 4, args.end());
  return line;
}

}  // namespace tagloom
