// Command-line options; see options.h.
#include "cli/options.h"

#include <cstddef>

#include "cli/arguments.h"
#include "cli/setting_values.h"

namespace tagloom {

namespace {

constexpr unsigned kMostJobs = 1024;

// Sets the file mode; -i excludes --check and --diff, which may go together
// (--diff then says what would change, with the same exit status).
std::string chooseMode(CommandLine& line, Mode wanted, const std::string& spelling) {
  // An empty modeOption means no mode was chosen yet. Giving the same mode again is harmless and
  // keeps the first spelling, which later messages quote.
  if (line.modeOption.empty() || line.mode == wanted) {
    if (line.modeOption.empty()) line.modeOption = spelling;
    line.mode = wanted;
    return {};
  }
  // Check and diff in either order end as Diff, and modeOption then names the diff option, so a
  // following -i is refused with the option that is in force.
  if (line.mode != Mode::InPlace && wanted != Mode::InPlace) {
    line.mode = Mode::Diff;
    if (wanted == Mode::Diff) line.modeOption = spelling;
    return {};
  }
  return line.modeOption + " and " + spelling + " cannot be used together";
}

// The mode is a template argument so that each instance has the same signature as the other
// setters and can stand in a kOptions row.
template <Mode wanted>
std::string setMode(CommandLine& line, const std::string& spelling, const std::optional<std::string>&) {
  return chooseMode(line, wanted, spelling);
}

template <Action action>
std::string setAction(CommandLine& line, const std::string&, const std::optional<std::string>&) {
  // Any action but Run ends the reading loops, so what comes first wins: "--help --bogus" shows
  // the help, "--bogus --help" is a usage error.
  line.action = action;
  return {};
}

std::string setQuiet(CommandLine& line, const std::string&, const std::optional<std::string>&) {
  line.quiet = true;
  return {};
}

// Dereferencing `value` relies on the row being OptionValue::Required: readLong and readShort fail
// before calling the setter when no value is there. The same holds for the other setters that use
// *value unchecked.
std::string setUnits(CommandLine& line, const std::string& spelling, const std::optional<std::string>& value) {
  if (line.named.units) return spelling + " is given more than once";
  if (std::string problem = unitsProblem(*value, spelling); !problem.empty()) return problem;
  line.named.units = *value;
  return {};
}

// One body serves the three tag lists, the member pointer saying which field to fill. The field
// being set already is what reveals a repeated option. The normalized list is stored, not the text
// as typed, and only indentTags passes true as the last argument to normalizeTagList.
template <std::optional<std::string> NamedSettings::*list>
std::string setTagList(CommandLine& line, const std::string& spelling, const std::optional<std::string>& value) {
  if (line.named.*list) return spelling + " is given more than once";
  TagListValue normalized = normalizeTagList(*value, spelling, list == &NamedSettings::indentTags);
  if (!normalized.problem.empty()) return normalized.problem;
  line.named.*list = std::move(normalized.list);
  return {};
}

// Only the name is kept here. readOperands expands it first and then lays the named settings over
// it, so --units wins over --style whichever comes first.
std::string setStyle(CommandLine& line, const std::string& spelling, const std::optional<std::string>& value) {
  if (line.named.style) return spelling + " is given more than once";
  if (!isStyleName(*value)) return spelling + " takes html (not " + *value + ")";
  line.named.style = *value;
  return {};
}

std::string setNestServerBlocks(CommandLine& line, const std::string&, const std::optional<std::string>&) {
  line.nestServerBlocks = true;
  return {};
}

// A repeated option replaces the earlier choice instead of being refused, unlike the settings by
// name.
std::string setStartIn(CommandLine& line, const std::string& spelling, const std::optional<std::string>& value) {
  if (*value == "markup") {
    line.startIn = CodeStart::Markup;
  } else if (*value == "script") {
    line.startIn = CodeStart::Script;
  } else if (*value == "php") {
    line.startIn = CodeStart::Server;
  } else {
    return spelling + " takes script, php or markup (not " + *value + ")";
  }
  return {};
}

std::string setLines(CommandLine& line, const std::string& spelling, const std::optional<std::string>& value) {
  // A failed parse leaves line.lines empty, which the next line reports; 0-5 and 20-10 are both
  // refused this way.
  line.lines = parseLineRange(*value);
  if (!line.lines) return spelling + " takes FROM-TO, two line numbers from 1 on, such as 10-20 (not " + *value + ")";
  return {};
}

// Repeated options add up in the order given, where most other options hold a single value.
template <std::vector<std::string> CommandLine::*patterns>
std::string addPattern(CommandLine& line, const std::string&, const std::optional<std::string>& value) {
  (line.*patterns).push_back(*value);
  return {};
}

template <bool CommandLine::*flag>
std::string setFlag(CommandLine& line, const std::string&, const std::optional<std::string>&) {
  line.*flag = true;
  return {};
}

std::string setShowSettings(CommandLine& line, const std::string& spelling, const std::optional<std::string>& value) {
  if (line.showSettings) return spelling + " is given more than once";
  line.showSettings = *value;
  return {};
}

std::string setColor(CommandLine& line, const std::string& spelling, const std::optional<std::string>& value) {
  // No value at all means always. Because the value is optional, it is read only after "=": in
  // "--color never" the word never becomes an operand.
  if (!value || *value == "always") {
    line.color = ColorChoice::Always;
  } else if (*value == "auto") {
    line.color = ColorChoice::Auto;
  } else if (*value == "never") {
    line.color = ColorChoice::Never;
  } else {
    return spelling + " takes auto, always or never, not " + *value;
  }
  return {};
}

std::string setJobs(CommandLine& line, const std::string& spelling, const std::optional<std::string>& value) {
  unsigned jobs = 0;
  for (char c : *value) {
    // The bound is tested before each multiplication, so `jobs` is at most 1024 then and cannot
    // grow past 10249, however long the number. For 99999 it reaches 9999, and the fifth digit
    // resets it to 0.
    if (c < '0' || c > '9' || jobs > kMostJobs) {
      jobs = 0;
      break;
    }
    jobs = jobs * 10 + static_cast<unsigned>(c - '0');
  }
  // Zero covers an empty value, a stray character and a number cut short above; the second test
  // catches one that ends just after passing the limit, such as 2000.
  if (jobs == 0 || jobs > kMostJobs) {
    return spelling + " takes a number of workers from 1 to " + std::to_string(kMostJobs) + " (not " + *value + ")";
  }
  line.jobs = jobs;
  return {};
}

// The parser finds options only through this table, so a new row is enough to have one accepted.
// '\0' marks an option without a short letter. The value kind decides whether the next argument is
// consumed, and it must agree with the setter: one that dereferences its value needs Required.
constexpr OptionRow kOptions[] = {
    {'\0', "units", OptionValue::Required, setUnits, HelpGroup::Setting, "UU", "UNITS",
     "two characters, the markup unit then the script unit: t for a tab per level, a digit for that many spaces; "
     "the script unit may also be n (scripts keep their own leading blanks) (default 4t)"},
    {'\0', "indent-tags", OptionValue::Required, setTagList<&NamedSettings::indentTags>, HelpGroup::Setting, "LIST",
     "INDENT-TAGS",
     "tags that open and close a level (default D: ,tr,td,div,ol,ul,); html stands for every element the way "
     "HTML defines it: each element with content opens a level (html and body aside), end tags that HTML lets "
     "authors leave out (li, p, td, tr, option, ...) are implied where HTML implies them, and tags move to lines "
     "of their own only by BREAK-TAGS; html,x,y adds x and y"},
    {'\0', "break-tags", OptionValue::Required, setTagList<&NamedSettings::breakTags>, HelpGroup::Setting, "LIST",
     "BREAK-TAGS", "tags put on a line of their own (default D: ,html,head,body,title,meta,table,link,map,select,li,)"},
    {'\0', "verbatim-tags", OptionValue::Required, setTagList<&NamedSettings::verbatimTags>, HelpGroup::Setting, "LIST",
     "VERBATIM-TAGS", "tags whose content keeps its own leading blanks (default D: ,pre,style,)"},
    {'\0', "style", OptionValue::Required, setStyle, HelpGroup::Option, "html", "",
     "the settings that come closest to careful authors' own layout: --units=4t --indent-tags=html "
     "--break-tags=x (settings given by name replace any of them)"},
    {'\0', "nest-server-blocks", OptionValue::None, setNestServerBlocks, HelpGroup::Option, "", "",
     "markup inside a control structure of server code (<?php if (...): ?> ... <?php endif; ?>, { ?> ... "
     "<?php } ?>) is one level deeper; else, elseif and case stand at the level of their if or switch"},
    {'\0', "start-in", OptionValue::Required, setStartIn, HelpGroup::Option, "WHERE", "",
     "read the first line as script code (script) or as the code of a <? ?> server block (php), for a selection "
     "cut out of one; markup, the default, is a page's start"},
    {'\0', "lines", OptionValue::Required, setLines, HelpGroup::Option, "FROM-TO", "",
     "re-lay only lines FROM to TO (counted from 1), in the state the lines before them leave; every other line "
     "is written as read (for an editor that sends the whole text); not with -i, --check or --diff"},
    {'i', "in-place", OptionValue::None, setMode<Mode::InPlace>, HelpGroup::Option, "", "",
     "replace each FILE with its new layout; say which changed"},
    {'\0', "check", OptionValue::None, setMode<Mode::Check>, HelpGroup::Option, "", "",
     "change nothing; list each FILE whose layout would change"},
    {'\0', "diff", OptionValue::None, setMode<Mode::Diff>, HelpGroup::Option, "", "",
     "change nothing; show what -i would change as a unified diff that git apply and patch -p1 accept "
     "(may be given with --check)"},
    {'\0', "color", OptionValue::Optional, setColor, HelpGroup::Option, "[=WHEN]", "",
     "colour the diff: always (also --color alone), never, or auto, the default: when standard output is a "
     "terminal and NO_COLOR is not set"},
    {'\0', "include", OptionValue::Required, addPattern<&CommandLine::includes>, HelpGroup::Option, "GLOB", "",
     "in folders, take the files matching GLOB instead of the project file's include list or *.html *.htm *.xhtml "
     "*.shtml *.php *.phtml *.tpl *.inc (may be repeated)"},
    {'\0', "exclude", OptionValue::Required, addPattern<&CommandLine::excludes>, HelpGroup::Option, "GLOB", "",
     "in folders, skip files and folders matching GLOB, in .gitignore syntax (** for any folders, a / anchors it "
     "to the folder given, a trailing / matches folders only; may be repeated); a GLOB that matches nothing is "
     "reported"},
    {'\0', "glob-case-insensitive", OptionValue::None, setFlag<&CommandLine::globCaseInsensitive>, HelpGroup::Option,
     "", "", "match --include, --exclude and ignore-file patterns without regard to the case of ASCII letters "
     "(*.html also takes r.HTML)"},
    {'\0', "no-ignore", OptionValue::None, setFlag<&CommandLine::noIgnore>, HelpGroup::Option, "", "",
     "in folders, read no .gitignore, .git/info/exclude or .tagloomignore, and walk node_modules and vendor too"},
    {'\0', "no-config", OptionValue::None, setFlag<&CommandLine::noConfig>, HelpGroup::Option, "", "",
     "read no .tagloom.toml and no .editorconfig: the settings are the command line's or the defaults"},
    {'\0', "show-settings", OptionValue::Required, setShowSettings, HelpGroup::Option, "FILE", "",
     "print the settings FILE would be formatted with, and where each came from, then stop"},
    {'j', "jobs", OptionValue::Required, setJobs, HelpGroup::Option, "N", "",
     "format many files with N workers (default: one per processor)"},
    {'q', "quiet", OptionValue::None, setQuiet, HelpGroup::Option, "", "",
     "no reports (which files changed, the --check list, the count): only problems, and the text or diff asked for"},
    {'h', "help", OptionValue::None, setAction<Action::Help>, HelpGroup::Option, "", "", "show this text"},
    {'\0', "version", OptionValue::None, setAction<Action::Version>, HelpGroup::Option, "", "", "show the version"},
};

// Names must match in full; an abbreviation such as --verb is unknown.
const OptionRow* findLong(std::string_view name) {
  for (const OptionRow& option : kOptions) {
    if (option.longName == name) return &option;
  }
  return nullptr;
}

const OptionRow* findShort(char name) {
  for (const OptionRow& option : kOptions) {
    // The '\0' test keeps a NUL character from matching the rows that have no short letter.
    if (option.shortName != '\0' && option.shortName == name) return &option;
  }
  return nullptr;
}

// Leaving Action::Run stops the parsing, so the first problem found is the one reported.
void fail(CommandLine& line, std::string problem) {
  line.action = Action::UsageError;
  line.problem = std::move(problem);
  line.hint = true;
}

void apply(CommandLine& line, const OptionRow& option, const std::string& spelling,
           const std::optional<std::string>& value) {
  // Setters return an empty string on success; any other text becomes the usage error.
  if (std::string problem = option.apply(line, spelling, value); !problem.empty()) fail(line, std::move(problem));
}

// --name, --name=VALUE or --name VALUE; `i` moves past a value taken from
// the next argument.
void readLong(CommandLine& line, const std::vector<std::string>& args, size_t& i) {
  const std::string& arg = args[i];
  const size_t equals = arg.find('=');
  // The spelling leaves out "=VALUE", so messages name the option alone. Without "=", substr takes
  // the whole argument.
  const std::string spelling = arg.substr(0, equals);
  const OptionRow* option = findLong(std::string_view(spelling).substr(2));
  if (option == nullptr) return fail(line, "unknown option " + arg);
  std::optional<std::string> value;
  if (equals != std::string::npos) {
    if (option->value == OptionValue::None) return fail(line, spelling + " takes no value");
    // Only the first "=" splits, so --include=a=b has the value "a=b", and "--units=" passes an
    // empty value on to the setter's own check.
    value = arg.substr(equals + 1);
  } else if (option->value == OptionValue::Required) {
    if (i + 1 == args.size()) return fail(line, spelling + " needs a value");
    // The next argument is taken whatever it looks like: in "--exclude --check" the pattern is
    // "--check" and no mode is set.
    value = args[++i];
  }
  apply(line, *option, spelling, value);
}

// -x, a bundle such as -iq, and -jN or -j N for a short option with a value.
void readShort(CommandLine& line, const std::vector<std::string>& args, size_t& i) {
  const std::string& arg = args[i];
  // The action is tested for each letter, so a bundle stops at -h or at a failure.
  for (size_t k = 1; k < arg.size() && line.action == Action::Run; ++k) {
    const std::string spelling = std::string("-") + arg[k];
    const OptionRow* option = findShort(arg[k]);
    // An unknown first letter reports the whole argument, since it may be a mistyped word; a later
    // one reports just itself, so -qx complains about -x.
    if (option == nullptr) return fail(line, "unknown option " + (k == 1 ? arg : spelling));
    if (option->value == OptionValue::None) {
      apply(line, *option, spelling, std::nullopt);
      continue;
    }
    // A letter that takes a value ends the bundle, the rest being its value: -qj4 sets quiet and
    // then 4 jobs. An "=" is not skipped, so -j=4 hands "=4" to setJobs, which refuses it.
    if (k + 1 < arg.size()) return apply(line, *option, spelling, arg.substr(k + 1));
    if (i + 1 == args.size()) return fail(line, spelling + " needs a value");
    return apply(line, *option, spelling, args[++i]);
  }
}

// What no single option can check: options that need another.
void checkTogether(CommandLine& line, bool colorGiven) {
  // Runs after all arguments are read, so the order does not matter: --include may come before the
  // --check it needs.
  const bool walks = line.mode != Mode::Output;
  if (!walks && !line.includes.empty()) return fail(line, "--include applies only to -i, --check and --diff");
  if (!walks && !line.excludes.empty()) return fail(line, "--exclude applies only to -i, --check and --diff");
  // Compares the final mode, so --check with --color is refused, but adding --diff makes it valid
  // because chooseMode turns the pair into Diff.
  if (colorGiven && line.mode != Mode::Diff) return fail(line, "--color applies only to --diff");
  if (walks && line.lines) return fail(line, "--lines applies only without -i, --check and --diff");
}

}  // namespace

// The span views a constant array that lives as long as the program, so callers may keep it.
std::span<const OptionRow> optionTable() { return kOptions; }

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool optionsEnded = false;
  // Kept apart from line.color, whose value cannot tell an explicit --color=auto from the default.
  bool colorGiven = false;
  for (size_t i = 0; i < args.size() && line.action == Action::Run; ++i) {
    const std::string& arg = args[i];
    // "-" is standard input, and a units setting never begins with "-".
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      // Operands and options may be mixed; the operands keep their order, and readOperands decides
      // later which are settings and which are files. An empty argument lands here too.
      line.operands.push_back(arg);
    } else if (arg == "--") {
      // The "--" itself is dropped, and everything after it is an operand, even a name such as -i.
      optionsEnded = true;
    } else if (arg[1] == '-') {
      // The prefix is tested with its "=", so a longer unknown name beginning with --color does
      // not count.
      colorGiven = colorGiven || arg == "--color" || arg.rfind("--color=", 0) == 0;
      // `i` goes by reference because a value in the next argument must not be read again as an
      // operand or option.
      readLong(line, args, i);
    } else {
      readShort(line, args, i);
    }
  }
  // Skipped for help, version and errors, so "--include=x --help" still shows the help and an
  // earlier problem is not overwritten.
  if (line.action == Action::Run) checkTogether(line, colorGiven);
  return line;
}

}  // namespace tagloom
