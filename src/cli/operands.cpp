// Settings or files; see operands.h.
#include "cli/operands.h"

#include <algorithm>
#include <cstddef>

namespace tagloom {

namespace {

constexpr const char* kSlotNames[] = {"UNITS", "INDENT-TAGS", "BREAK-TAGS", "VERBATIM-TAGS"};

Operands refuse(std::string problem) {
  Operands result;
  result.kind = OperandKind::UsageError;
  result.problem = std::move(problem);
  return result;
}

bool looksLikeUnits(const std::string& operand) { return operand != "-" && !operand.empty() && operand.size() <= 2; }

std::string checkUnits(const std::string& units, const std::string& source) {
  if (units.size() != 2) return source + " needs two characters, such as 4t (not " + units + ")";
  if (units[0] == '-') return source + " never begins with -";
  return {};
}

// Settings given by name (or by a style) and files.
Operands byName(const CommandLine& line, const PathExists& exists, Operands result) {
  const std::vector<std::string>& ops = line.operands;
  if (!ops.empty() && looksLikeUnits(ops[0]) && !exists(ops[0])) {
    return refuse("the settings are given by name, so " + ops[0] +
                  " would be a file, and there is none of that name; give every setting by name, "
                  "or all four by position");
  }
  const NamedSettings& named = line.named;
  if (named.style) result.settings = styleArguments(*named.style);
  if (named.units) result.settings.units = *named.units;
  if (named.indentTags) result.settings.indentList = *named.indentTags;
  if (named.breakTags) result.settings.breakList = *named.breakTags;
  if (named.verbatimTags) result.settings.verbatimList = *named.verbatimTags;
  if (std::string problem = checkUnits(result.settings.units, "--units"); !problem.empty()) return refuse(problem);
  result.files = ops;
  return result;
}

// The four settings by position, then files.
Operands byPosition(const CommandLine& line, const PathExists& exists, Operands result) {
  const std::vector<std::string>& ops = line.operands;
  if (exists(ops[0])) {
    return refuse(ops[0] + " could be the units setting or the file of that name: write ./" + ops[0] +
                  " for the file, or --units " + ops[0] + " for the setting");
  }
  if (ops.size() < 4) {
    result.kind = OperandKind::FewerThanFour;
    return result;
  }
  for (size_t slot = 1; slot < 4; ++slot) {
    if (ops[slot] == "-" || exists(ops[slot])) {
      return refuse(std::string(ops[slot] == "-" ? "- (standard input)" : ops[slot]) +
                    " stands where the " + kSlotNames[slot] +
                    " setting belongs: four settings come before the files, such as 4t D D D");
    }
  }
  result.settings = Arguments{ops[0], ops[1], ops[2], ops[3]};
  if (std::string problem = checkUnits(ops[0], "the units setting"); !problem.empty()) return refuse(problem);
  result.files.assign(ops.begin() + 4, ops.end());
  return result;
}

}  // namespace

Operands readOperands(const CommandLine& line, const PathExists& exists) {
  const std::vector<std::string>& ops = line.operands;
  Operands result;
  result.settings = Arguments{kDefaultUnits, kDefaultList, kDefaultList, kDefaultList};
  const bool fileMode = line.mode != Mode::Output;

  if (line.named.any()) {
    result = byName(line, exists, std::move(result));
  } else if (!ops.empty() && looksLikeUnits(ops[0])) {
    result = byPosition(line, exists, std::move(result));
  } else {
    result.files = ops;
  }
  if (result.kind != OperandKind::Ready) return result;

  if (line.nestServerBlocks) result.settings.nestServerBlocks = true;
  if (result.files.empty()) {
    if (fileMode) return refuse(line.modeOption + " needs at least one file or folder");
    // The plain filter with nothing at all on its command line is the banner.
    if (ops.empty() && !line.named.any()) result.kind = OperandKind::FewerThanFour;
    return result;
  }
  if (std::count(result.files.begin(), result.files.end(), "-") > 1) {
    return refuse("- (standard input) can be given only once");
  }
  if (line.mode == Mode::InPlace && std::count(result.files.begin(), result.files.end(), "-") > 0) {
    return refuse(line.modeOption + " cannot replace standard input; without it the text goes to standard output");
  }
  return result;
}

}  // namespace tagloom
