// Reading the command line into options and operands. Every option is one
// row of a table (short name, long name, whether it takes a value, the
// function that applies it, its line in --help). Options may stand anywhere
// before "--"; short ones bundle (-iq, -qj4). Every other argument is an
// operand, and what the operands mean (settings or files) is decided
// afterwards, in operands.h.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/line_range.h"
#include "cli/mode.h"
#include "format/settings.h"

namespace tagloom {

enum class Action {
  Run,         // format: see mode and operands
  Help,        // --help
  Version,     // --version
  UsageError,  // see `problem`
};

enum class ColorChoice { Auto, Always, Never };

// The settings given by name; an absent one takes its default.
struct NamedSettings {
  std::optional<std::string> units;
  std::optional<std::string> indentTags;
  std::optional<std::string> breakTags;
  std::optional<std::string> verbatimTags;

  // --style: a named set of defaults for the settings above ("html").
  std::optional<std::string> style;

  bool any() const { return units || indentTags || breakTags || verbatimTags || style; }
};

struct CommandLine {
  Action action = Action::Run;
  Mode mode = Mode::Output;
  std::string modeOption;  // the spelling that chose a file mode, for messages
  NamedSettings named;     // checked, tag lists in their plain form
  std::vector<std::string> operands;  // in the order given
  std::vector<std::string> includes;  // --include, in the order given
  std::vector<std::string> excludes;  // --exclude
  ColorChoice color = ColorChoice::Auto;
  unsigned jobs = 0;  // -j: workers for many files; 0: one per hardware thread
  bool quiet = false;
  bool noConfig = false;             // --no-config: no project file, no .editorconfig
  bool noIgnore = false;             // --no-ignore: no ignore files, no default skips
  bool globCaseInsensitive = false;  // --glob-case-insensitive
  std::optional<std::string> showSettings;  // --show-settings FILE
  bool nestServerBlocks = false;  // --nest-server-blocks
  CodeStart startIn = CodeStart::Markup;  // --start-in: what the first line is read as
  std::optional<LineRange> lines;         // --lines: only these are re-laid
  std::string problem;  // UsageError: what is wrong
  bool hint = false;    // UsageError: point the user at --help
};

enum class OptionValue {
  None,      // a flag
  Required,  // --name=VALUE or --name VALUE; -xVALUE or -x VALUE
  Optional,  // --name=VALUE or --name alone
};

// Where an option's line goes in --help.
enum class HelpGroup {
  Setting,  // one of the four settings, with its positional name
  Option,
};

// Applies an option to `line`; `spelling` is the option as written (-i or
// --in-place), for messages; `value` is absent for a flag and for an
// optional value not given. Returns a usage problem, or empty.
using OptionHandler = std::string (*)(CommandLine& line, const std::string& spelling,
                                      const std::optional<std::string>& value);

struct OptionRow {
  char shortName;             // '\0': none
  std::string_view longName;  // without the leading "--"
  OptionValue value;
  OptionHandler apply;
  HelpGroup group;
  std::string_view valueName;   // in --help: --units=UU
  std::string_view positional;  // Setting: UNITS
  std::string_view help;        // one paragraph, wrapped by --help
};

// Every option, in the order --help shows them.
std::span<const OptionRow> optionTable();

// `args` excludes the program name. Options are read in order: --help and
// --version, and the first error, take effect where they stand.
CommandLine parseCommandLine(const std::vector<std::string>& args);

}  // namespace tagloom
