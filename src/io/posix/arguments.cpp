// Command-line arguments on POSIX systems; see io/arguments.h.
#include "io/arguments.h"

namespace tagloom {

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void useBinaryStandardStreams() {}

}  // namespace tagloom
