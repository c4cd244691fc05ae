// Reading the command line into options and operands. Options may stand
// anywhere before "--"; every other argument is an operand, and what the
// operands mean (settings or files) is decided afterwards, in operands.h.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tagloom {

enum class Action {
  Run,         // format: see mode and operands
  Help,        // --help
  Version,     // --version
  UsageError,  // see `problem`
};

enum class Mode {
  Output,   // formatted text to standard output
  InPlace,  // -i, --in-place: replace each file with its settled layout
  Check,    // --check: list the files whose layout would change
  Diff,     // --diff: show what --in-place would change
};

enum class ColorChoice { Auto, Always, Never };

// The settings given by name; an absent one takes its default.
struct NamedSettings {
  std::optional<std::string> units;
  std::optional<std::string> indentTags;
  std::optional<std::string> breakTags;
  std::optional<std::string> verbatimTags;

  bool any() const { return units || indentTags || breakTags || verbatimTags; }
};

struct CommandLine {
  Action action = Action::Run;
  Mode mode = Mode::Output;
  std::string modeOption;  // the spelling that chose a file mode, for messages
  NamedSettings named;
  std::vector<std::string> operands;  // in the order given
  std::vector<std::string> includes;  // --include, in the order given
  std::vector<std::string> excludes;  // --exclude
  ColorChoice color = ColorChoice::Auto;
  bool quiet = false;
  bool anyOption = false;  // whether any option was given at all
  std::string problem;     // UsageError: what is wrong
  bool hint = false;       // UsageError: point the user at --help
};

// `args` excludes the program name. Options are read in order: --help and
// --version, and the first error, take effect where they stand.
CommandLine parseCommandLine(const std::vector<std::string>& args);

}  // namespace tagloom
