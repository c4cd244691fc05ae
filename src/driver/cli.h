// The command line of the program: arguments, banner, usage errors, and a run
// of the filter from standard input to standard output.
#pragma once

#include <string>
#include <vector>

namespace tagloom {

// Runs the program on `args` (without the program name) using file
// descriptors 0, 1 and 2; returns the exit status.
int runCommandLine(const std::vector<std::string>& args);

}  // namespace tagloom
