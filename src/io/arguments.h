// The program's start: its command-line arguments as UTF-8 strings, and the
// standard streams set to pass every byte through unchanged.
#pragma once

#include <string>
#include <vector>

namespace tagloom {

// The arguments after the program's name. POSIX systems hand them over as
// bytes already; Windows' wide-character command line is converted to UTF-8.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// Standard input, output and error in binary mode: no line-end or end-of-file
// translation by the C runtime (a no-op where there is none).
void useBinaryStandardStreams();

}  // namespace tagloom
