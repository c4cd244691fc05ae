// Entry point of the tagloom filter.
#include <string>
#include <vector>

#include "cli/cli.h"
#include "io/arguments.h"

int main(int argc, char** argv) {
  tagloom::useBinaryStandardStreams();
  return tagloom::runCommandLine(tagloom::commandLineArguments(argc, argv));
}
