// The command line; see cli.h.
#include "cli/cli.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <tuple>

#include "cli/arguments.h"
#include "cli/banner.h"
#include "cli/file_modes.h"
#include "cli/file_walk.h"
#include "format/formatter.h"
#include "cli/operands.h"
#include "cli/options.h"
#include "cli/project_settings.h"
#include "io/descriptor.h"
#include "io/editorconfig.h"
#include "io/path_info.h"
#include "io/read_file.h"
#include "io/terminal.h"
#include "cli/usage.h"

namespace tagloom {

namespace {

constexpr int kTrouble = 2;

void reportError(const std::string& what, int error) {
  std::string message = "tagloom: " + what;
  if (error != 0) message += std::string(": ") + std::strerror(error);
  message += '\n';
  FdSink(kStandardError).write(message.data(), message.size());
}

int showText(std::string_view text) {
  FdSink sink(kStandardOutput);
  Writer out(sink);
  out.write(text.data(), text.size());
  if (!out.flush()) {
    reportError("writing standard output", out.error());
    return kTrouble;
  }
  return 0;
}

int usageError(const std::string& problem, bool hint) {
  reportError(problem, 0);
  if (hint) {
    const std::string_view line = "Run 'tagloom --help' for usage.\n";
    FdSink(kStandardError).write(line.data(), line.size());
  }
  return kTrouble;
}

// Writes the banner on `fd`; on standard output the pause for a key follows.
// Returns 0 or the errno of a failed write.
int writeBannerTo(int fd) {
  FdSink sink(fd);
  Writer out(sink);
  // A console that takes characters (Windows) shows the rule as drawn in any
  // code page; everywhere else the banner is bytes.
  if (isTerminal(fd)) {
    std::string text;
    StringSink textSink(text);
    Writer textOut(textSink);
    writeBanner(textOut, true);
    textOut.flush();
    if (writeConsoleText(fd, text)) {
      if (fd == kStandardOutput) pauseForKey(kStandardInput, out);
      return out.flush() ? 0 : out.error();
    }
  }
  bool utf8 = isTerminal(fd) &&
              localeNamesUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
  writeBanner(out, utf8);
  if (fd == kStandardOutput) pauseForKey(kStandardInput, out);
  return out.flush() ? 0 : out.error();
}

// Fewer than four settings and no files. At a terminal someone is reading the
// banner, which waits for a key as it always has; anywhere else (a pipe, an
// editor's filter) the banner must not stand in for the text, so it goes to
// standard error and the run fails.
int tooFewArguments(const CommandLine& line) {
  const std::string problem = "four arguments are needed, such as 4t D D D";
  if (line.mode != Mode::Output) return usageError(problem, true);
  if (isTerminal(kStandardInput)) {
    if (int error = writeBannerTo(kStandardOutput); error != 0) {
      reportError("writing standard output", error);
      return kTrouble;
    }
    return 0;
  }
  if (!line.quiet) writeBannerTo(kStandardError);
  return usageError(problem, false);
}

// One pass from `fd` to standard output, streamed: memory stays near the
// longest line however long the input.
int streamFilter(const Arguments& settings, int fd, const std::string& readLabel) {
  FdSink sink(kStandardOutput);
  Writer out(sink);
  StreamResult result = settings.lines ? formatStreamLines(settingsFrom(settings), fd, out, *settings.lines)
                                       : formatStream(settingsFrom(settings), fd, out);
  if (result.writeError != 0) {
    reportError("writing standard output", result.writeError);
    return kTrouble;
  }
  if (result.readError != 0) {
    reportError(readLabel, result.readError);
    return kTrouble;
  }
  return 0;
}

int streamFile(const Arguments& settings, const std::string& path) {
  int fd = -1;
  if (int error = openForReading(path, fd); error != 0) {
    reportError(path, error);
    return kTrouble;
  }
  int status = streamFilter(settings, fd, path);
  closeFile(fd);
  return status;
}

// Colour by default only at a terminal, and not when NO_COLOR is set to
// anything; --color=always and --color=never outrank both.
bool wantsColor(ColorChoice choice) {
  if (choice != ColorChoice::Auto) return choice == ColorChoice::Always;
  const char* noColor = std::getenv("NO_COLOR");
  return isTerminal(kStandardOutput) && (noColor == nullptr || *noColor == '\0');
}

// The settings given on the command line, by name or all four by position.
NamedSettings givenSettings(const CommandLine& line, const Operands& operands) {
  if (line.named.style) {
    // A style gives every setting not given by name.
    const Arguments style = styleArguments(*line.named.style);
    NamedSettings named = line.named;
    if (!named.units) named.units = style.units;
    if (!named.indentTags) named.indentTags = style.indentList;
    if (!named.breakTags) named.breakTags = style.breakList;
    if (!named.verbatimTags) named.verbatimTags = style.verbatimList;
    return named;
  }
  if (line.named.any() || operands.files.size() == line.operands.size()) return line.named;
  const Arguments& given = operands.settings;
  return NamedSettings{given.units, given.indentList, given.breakList, given.verbatimList, std::nullopt};
}

// One pass for each distinct set of settings, shared by the files that use it.
class PassesBySettings {
 public:
  std::shared_ptr<const FormatPass> passFor(const Arguments& arguments) {
    auto key = std::make_tuple(arguments.units, arguments.indentList, arguments.breakList, arguments.verbatimList);
    auto [it, added] = passes_.try_emplace(key);
    if (added) it->second = std::make_shared<const FormatPass>(filterPass(arguments));
    return it->second;
  }

 private:
  std::map<std::tuple<std::string, std::string, std::string, std::string>, std::shared_ptr<const FormatPass>> passes_;
};

// The settings of one file: the four that project files may give, and the
// switches that only the command line gives.
Arguments argumentsFor(const CommandLine& line, SettingsResolver& resolver, const std::string& path) {
  Arguments arguments = resolver.forFile(path).arguments();
  arguments.nestServerBlocks = line.nestServerBlocks;
  arguments.startIn = line.startIn;
  arguments.lines = line.lines;
  return arguments;
}

// Gives every item the pass of its own settings. Returns false when a
// project file or .editorconfig could not be read (reported).
bool settleSettings(const CommandLine& line, SettingsResolver& resolver, std::vector<FileItem>& items) {
  PassesBySettings passes;
  for (FileItem& item : items) {
    if (!item.problem.empty()) continue;
    const Arguments arguments = argumentsFor(line, resolver, item.standardInput ? std::string() : item.name);
    if (!resolver.problem().empty()) break;
    item.pass = passes.passFor(arguments);
  }
  if (resolver.problem().empty()) return true;
  reportError(resolver.problem(), 0);
  return false;
}

void warnUnusedExcludes(const std::vector<std::string>& unused) {
  for (const std::string& pattern : unused) {
    reportError("warning: --exclude " + pattern + " matched nothing", 0);
  }
}

WalkRules walkRulesOf(const CommandLine& line, SettingsResolver& resolver) {
  WalkRules rules;
  rules.walkFolders = line.mode != Mode::Output;
  rules.includes = line.includes;
  rules.excludes = line.excludes;
  rules.letterCase = line.globCaseInsensitive ? GlobCase::Insensitive : GlobCase::Sensitive;
  rules.ignoreFiles = !line.noIgnore;
  rules.projects = &resolver.projects();
  return rules;
}

// A file that is also standard output would be read while it is written
// (tagloom page.html >> page.html never ends): such a run is refused before
// anything is written. -i writes nothing there.
bool readsStandardOutput(const CommandLine& line, const std::vector<FileItem>& items) {
  if (line.mode == Mode::InPlace) return false;
  const FileIdentity output = regularFileIdentity(kStandardOutput);
  if (!output.known()) return false;
  bool found = false;
  for (const FileItem& item : items) {
    if (!item.problem.empty()) continue;
    const FileIdentity input = item.standardInput ? regularFileIdentity(kStandardInput)
                               : item.found()     ? item.seen
                                                  : identityOfPath(item.name);
    if (input == output) {
      reportError(labelOf(item) + ": is also the standard output, and would be read while written", 0);
      found = true;
    }
  }
  return found;
}

int runOnFiles(const CommandLine& line, const Operands& operands) {
  SettingsResolver resolver(givenSettings(line, operands), !line.noConfig);
  WalkResult walked = walkOperands(operands.files, walkRulesOf(line, resolver));
  std::vector<FileItem>& items = walked.items;
  if (readsStandardOutput(line, items)) return kTrouble;
  if (!settleSettings(line, resolver, items)) return kTrouble;
  warnUnusedExcludes(walked.unusedExcludes);

  if (line.mode == Mode::Output && items.size() == 1 && items[0].problem.empty()) {
    const FileItem& item = items[0];
    Arguments settings = argumentsFor(line, resolver, item.standardInput ? std::string() : item.name);
    return item.standardInput ? streamFilter(settings, kStandardInput, "reading standard input")
                              : streamFile(settings, item.name);
  }

  FileJob job;
  job.mode = line.mode;
  job.pass = filterPass(operands.settings);
  job.color = wantsColor(line.color);
  for (FileItem& item : items) {
    if (!item.standardInput) continue;
    if (int error = readWholeFd(kStandardInput, job.standardInput); error != 0) {
      item.problem = std::string("reading failed: ") + std::strerror(error);
    }
  }
  FdSink outSink(kStandardOutput);
  FdSink errSink(kStandardError);
  Writer out(outSink);
  Writer err(errSink);
  return runFileMode(job, items, out, err, line.quiet, PoolSize{line.jobs, 0});
}

// Standard input alone, with the working folder's settings.
int filterStandardInput(const CommandLine& line, const Operands& operands) {
  FileItem input;
  input.name = "-";
  input.standardInput = true;
  if (readsStandardOutput(line, {input})) return kTrouble;
  SettingsResolver resolver(givenSettings(line, operands), !line.noConfig);
  Arguments settings = argumentsFor(line, resolver, {});
  if (!resolver.problem().empty()) {
    reportError(resolver.problem(), 0);
    return kTrouble;
  }
  return streamFilter(settings, kStandardInput, "reading standard input");
}

// --show-settings FILE: each setting of FILE and where it came from.
int showSettings(const CommandLine& line, const Operands& operands) {
  SettingsResolver resolver(givenSettings(line, operands), !line.noConfig);
  const std::string& path = *line.showSettings;
  ResolvedSettings settings = resolver.forFile(path == "-" ? std::string() : path);
  if (!resolver.problem().empty()) {
    reportError(resolver.problem(), 0);
    return kTrouble;
  }
  std::string text = describeSettings(settings, path == "-" ? "standard input" : path);
  if (!line.noConfig && !editorConfigSupported()) text += "# this build reads no .editorconfig\n";
  return showText(text);
}

int dispatch(const std::vector<std::string>& args) {
  CommandLine line = parseCommandLine(args);
  switch (line.action) {
    case Action::Help:
      return showText(usageText());
    case Action::Version:
      return showText(versionText() + "\n");
    case Action::UsageError:
      return usageError(line.problem, line.hint);
    case Action::Run:
      break;
  }
  Operands operands = readOperands(line, pathExists);
  if (line.showSettings && operands.kind == OperandKind::FewerThanFour && line.operands.empty()) {
    operands.kind = OperandKind::Ready;
  }
  switch (operands.kind) {
    case OperandKind::UsageError:
      return usageError(operands.problem, true);
    case OperandKind::FewerThanFour:
      return tooFewArguments(line);
    case OperandKind::Ready:
      break;
  }
  if (line.showSettings) return showSettings(line, operands);
  if (operands.files.empty()) return filterStandardInput(line, operands);
  return runOnFiles(line, operands);
}

}  // namespace

int runCommandLine(const std::vector<std::string>& args) {
  try {
    return dispatch(args);
  } catch (const std::bad_alloc&) {
    // A line longer than the memory the system grants cannot be laid out
    // whole: say so instead of dying with an uncaught exception.
    reportError("formatting", ENOMEM);
    return kTrouble;
  }
}

}  // namespace tagloom
