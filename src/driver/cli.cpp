// The command line; see cli.h.
#include "driver/cli.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "driver/arguments.h"
#include "driver/banner.h"
#include "driver/filter.h"

namespace tagloom {

namespace {

// Chooses between the banner, shown for fewer than four arguments, and a filter run from standard
// input to standard output. Failures come back as status values and are reported on standard error
// through one helper, which adds the system's text when given a nonzero errno.
void reportError(const std::string& what, int error) {
  std::string message = "tagloom: " + what;
  if (error != 0) message += std::string(": ") + std::strerror(error);
  message += '\n';
  FdSink(STDERR_FILENO).write(message.data(), message.size());
}

int showBanner() {
  FdSink sink(STDOUT_FILENO);
  Writer out(sink);
  bool utf8 = isatty(STDOUT_FILENO) != 0 &&
              localeNamesUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
  writeBanner(out, utf8);
  pauseForKey(STDIN_FILENO, out);
  if (!out.flush()) {
    reportError("writing standard output", out.error());
    return 1;
  }
  return 0;
}

}  // namespace

int runCommandLine(const std::vector<std::string>& args) {
  if (args.size() < 4) return showBanner();
  Arguments arguments{args[0], args[1], args[2], args[3]};
  // Must precede applyArguments, which reads characters 0 and 1 with at() and would throw on a
  // shorter string.
  if (arguments.units.size() < 2) {
    reportError("the units argument needs two characters, such as 4t", 0);
    return 2;
  }

  FdSink sink(STDOUT_FILENO);
  Writer out(sink);
  FormatterState state(out);
  applyArguments(state, arguments);
  StreamResult result = formatStream(state, STDIN_FILENO);
  // A failed write ends the run early, so it is reported first, and only one message appears.
  if (result.writeError != 0) {
    reportError("writing standard output", result.writeError);
    return 1;
  }
  if (result.readError != 0) {
    reportError("reading standard input", result.readError);
    return 1;
  }
  return 0;
}

}  // namespace tagloom
