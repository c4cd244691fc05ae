// Reading the command line: options (arguments that begin with "--", and -h
// and -i) come before the four positional arguments. Without options the
// command line means exactly what the plain filter has always taken it to mean.
#pragma once

#include <string>
#include <vector>

#include "cli/arguments.h"

namespace tagloom {

enum class Action {
  Banner,      // fewer than four arguments and no options
  Filter,      // standard input to standard output
  InPlace,     // --in-place: replace each file with its settled layout
  Check,       // --check: list the files whose layout is not settled
  Help,        // --help
  Version,     // --version
  UsageError,  // see `problem`
};

struct CommandLine {
  Action action = Action::Banner;
  Arguments arguments;             // Filter, InPlace, Check
  std::vector<std::string> files;  // InPlace, Check
  std::string problem;             // UsageError: what is wrong
  bool hint = false;               // UsageError: point the user at --help
};

// `args` excludes the program name. Options are read in order, so --help and
// --version take effect where they stand.
CommandLine parseCommandLine(const std::vector<std::string>& args);

}  // namespace tagloom
