// What the operands mean: the four settings by position, or files. The rule:
// when no setting is given by name and the first operand is one or two
// characters long (such as 4t) and is not "-", the first four operands are
// UNITS INDENT-TAGS BREAK-TAGS VERBATIM-TAGS and the rest are files;
// otherwise every operand is a file ("-" being standard input) and the
// settings are those given by name, or their defaults. Every case where the
// rule could guess wrong is refused instead.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "driver/arguments.h"
#include "driver/options.h"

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

Operands readOperands(const CommandLine& line, const PathExists& exists);

}  // namespace tagloom
