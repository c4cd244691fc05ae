// What the operands mean: the four settings by position, or files. One
// documented rule decides, and every case where it could guess wrong is
// refused instead of guessed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/options.h"

namespace tagloom {

inline constexpr const char* kDefaultUnits = "4t";
inline constexpr const char* kDefaultList = "D";

// Whether a file or folder of that name exists (a test passes its own).
using PathExists = std::function<bool(const std::string&)>;

enum class OperandKind {
  Ready,          // settings and files are known
  FewerThanFour,  // no settings and no files, or fewer than four settings
  UsageError,     // see problem
};

struct Operands {
  OperandKind kind = OperandKind::Ready;
  Arguments settings;              // with the defaults filled in
  std::vector<std::string> files;  // in the order given; "-" is standard input
  std::string problem;
};

// The rule: when no setting is given by name and the first operand is one or
// two characters long (such as 4t) and is not "-", the first four operands are
// UNITS INDENT-TAGS BREAK-TAGS VERBATIM-TAGS and the rest are files; otherwise
// every operand is a file ("-" being standard input) and the settings are
// those given by name, or their defaults. Refused: a first operand that could
// be either (a file of that name exists), a file or "-" where a setting
// belongs, settings by name with a short first operand that is no file, "-"
// twice, "-" for -i, a file mode without files, and units that are not two
// characters or begin with "-".
Operands readOperands(const CommandLine& line, const PathExists& exists);

}  // namespace tagloom
