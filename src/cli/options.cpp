// Command-line options; see options.h.
#include "cli/options.h"

#include <cstddef>
#include <string_view>

namespace tagloom {

namespace {

CommandLine usageError(std::string problem) {
  CommandLine line;
  line.action = Action::UsageError;
  line.problem = std::move(problem);
  line.hint = true;
  return line;
}

// Where a setting given by name is kept.
std::optional<std::string>* namedSetting(CommandLine& line, std::string_view name) {
  if (name == "--units") return &line.named.units;
  if (name == "--indent-tags") return &line.named.indentTags;
  if (name == "--break-tags") return &line.named.breakTags;
  if (name == "--verbatim-tags") return &line.named.verbatimTags;
  return nullptr;
}

bool takesValue(std::string_view name) {
  return name == "--units" || name == "--indent-tags" || name == "--break-tags" || name == "--verbatim-tags" ||
         name == "--include" || name == "--exclude" || name == "--color";
}

// The long name of a flag, or empty for an unknown one.
std::string_view flagName(std::string_view arg) {
  if (arg == "-i" || arg == "--in-place") return "--in-place";
  if (arg == "-q" || arg == "--quiet") return "--quiet";
  if (arg == "-h" || arg == "--help") return "--help";
  if (arg == "--check" || arg == "--diff" || arg == "--version") return arg;
  return {};
}

// Sets the file mode; -i excludes --check and --diff, which may go together
// (--diff then says what would change, with the same exit status).
std::string chooseMode(CommandLine& line, Mode wanted, const std::string& spelling) {
  if (line.modeOption.empty() || line.mode == wanted) {
    if (line.modeOption.empty()) line.modeOption = spelling;
    line.mode = wanted;
    return {};
  }
  if (line.mode != Mode::InPlace && wanted != Mode::InPlace) {
    line.mode = Mode::Diff;
    if (wanted == Mode::Diff) line.modeOption = spelling;
    return {};
  }
  return line.modeOption + " and " + spelling + " cannot be used together";
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool optionsEnded = false;
  bool colorGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // "-" is standard input, and a units setting never begins with "-".
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      line.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    line.anyOption = true;

    const size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, equals);
    if (takesValue(name)) {
      std::string value;
      if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
      } else if (name == "--color") {
        return usageError("--color needs a value: --color=auto, --color=always or --color=never");
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        return usageError(name + " needs a value");
      }
      if (std::optional<std::string>* setting = namedSetting(line, name)) {
        if (setting->has_value()) return usageError(name + " is given more than once");
        *setting = value;
      } else if (name == "--include") {
        line.includes.push_back(value);
      } else if (name == "--exclude") {
        line.excludes.push_back(value);
      } else {
        colorGiven = true;
        if (value == "auto") {
          line.color = ColorChoice::Auto;
        } else if (value == "always") {
          line.color = ColorChoice::Always;
        } else if (value == "never") {
          line.color = ColorChoice::Never;
        } else {
          return usageError("--color takes auto, always or never, not " + value);
        }
      }
      continue;
    }

    const std::string_view flag = flagName(name);
    if (flag.empty()) return usageError("unknown option " + arg);
    if (equals != std::string::npos) return usageError(name + " takes no value");
    std::string problem;
    if (flag == "--help") {
      line.action = Action::Help;
      return line;
    } else if (flag == "--version") {
      line.action = Action::Version;
      return line;
    } else if (flag == "--quiet") {
      line.quiet = true;
    } else if (flag == "--in-place") {
      problem = chooseMode(line, Mode::InPlace, arg);
    } else if (flag == "--check") {
      problem = chooseMode(line, Mode::Check, arg);
    } else {
      problem = chooseMode(line, Mode::Diff, arg);
    }
    if (!problem.empty()) return usageError(problem);
  }

  const bool walks = line.mode != Mode::Output;
  if (!walks && !line.includes.empty()) return usageError("--include applies only to -i, --check and --diff");
  if (!walks && !line.excludes.empty()) return usageError("--exclude applies only to -i, --check and --diff");
  if (colorGiven && line.mode != Mode::Diff) return usageError("--color applies only to --diff");
  return line;
}

}  // namespace tagloom
