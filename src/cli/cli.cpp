// The command line; see cli.h.
#include "cli/cli.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>
#include <cstring>
#include <string>

#include "cli/arguments.h"
#include "cli/banner.h"
#include "cli/file_modes.h"
#include "format/formatter.h"
#include "cli/options.h"
#include "cli/usage.h"
#include "io/descriptor.h"

namespace tagloom {

namespace {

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

int showText(std::string_view text) {
  FdSink sink(STDOUT_FILENO);
  Writer out(sink);
  out.write(text.data(), text.size());
  if (!out.flush()) {
    reportError("writing standard output", out.error());
    return 1;
  }
  return 0;
}

int usageError(const CommandLine& line) {
  reportError(line.problem, 0);
  if (line.hint) {
    const std::string_view hint = "Run 'tagloom --help' for usage.\n";
    FdSink(STDERR_FILENO).write(hint.data(), hint.size());
  }
  return 2;
}

int filterFiles(FileMode mode, const CommandLine& line) {
  FdSink outSink(STDOUT_FILENO);
  FdSink errSink(STDERR_FILENO);
  Writer out(outSink);
  Writer err(errSink);
  return runFileMode(mode, filterPass(line.arguments), line.files, out, err);
}

int filterStandardInput(const Arguments& arguments) {
  FdSink sink(STDOUT_FILENO);
  Writer out(sink);
  StreamResult result = formatStream(settingsFrom(arguments), STDIN_FILENO, out);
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

int dispatch(const std::vector<std::string>& args) {
  CommandLine line = parseCommandLine(args);
  switch (line.action) {
    case Action::Banner:
      return showBanner();
    case Action::Help:
      return showText(usageText());
    case Action::Version:
      return showText(versionText() + "\n");
    case Action::UsageError:
      return usageError(line);
    case Action::InPlace:
      return filterFiles(FileMode::InPlace, line);
    case Action::Check:
      return filterFiles(FileMode::Check, line);
    case Action::Filter:
      break;
  }
  return filterStandardInput(line.arguments);
}

}  // namespace

int runCommandLine(const std::vector<std::string>& args) {
  try {
    return dispatch(args);
  } catch (const std::bad_alloc&) {
    // A line longer than the memory the system grants cannot be laid out
    // whole: say so instead of dying with an uncaught exception.
    reportError("formatting", ENOMEM);
    return 1;
  }
}

}  // namespace tagloom
