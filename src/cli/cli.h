// The command line of the program: options, banner, usage errors, the filter
// from standard input or a file to standard output, and the file modes.
#pragma once

#include <string>
#include <vector>

namespace tagloom {

// Runs the program on `args` (without the program name) using file
// descriptors 0, 1 and 2; returns the exit status: 0 done, 1 --check or
// --diff found a file to change, 2 trouble of any kind.
int runCommandLine(const std::vector<std::string>& args);

}  // namespace tagloom
