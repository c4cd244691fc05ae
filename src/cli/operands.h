// What the operands mean: the four settings by position, or files. One
// documented rule decides: what exists is a file.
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

// The rule: an operand that names an existing file or folder is a file; the
// first four operands are UNITS INDENT-TAGS BREAK-TAGS VERBATIM-TAGS only
// when no setting is given by name and the first is a units value (4t, tt,
// T4, ...) that names nothing; the rest are files ("-" being standard
// input). Otherwise every operand is a file and the settings are those given
// by name, or their defaults. Refused: a file or "-" where a setting belongs,
// a units value among the files that names nothing (settings written after
// the files), "-" twice, "-" for -i, a file mode without files, and units
// that are not two characters or begin with "-".
Operands readOperands(const CommandLine& line, const PathExists& exists);

}  // namespace tagloom
