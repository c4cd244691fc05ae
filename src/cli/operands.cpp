// Settings or files; see operands.h.
#include "cli/operands.h"

#include <algorithm>
#include <cstddef>

#include "cli/setting_values.h"

namespace tagloom {

namespace {

constexpr const char* kSlotNames[] = {"UNITS", "INDENT-TAGS", "BREAK-TAGS", "VERBATIM-TAGS"};

Operands refuse(std::string problem) {
  Operands result;
  result.kind = OperandKind::UsageError;
  result.problem = std::move(problem);
  return result;
}

std::string checkUnits(const std::string& units, const std::string& source) {
  if (units.size() != 2) return source + " needs two characters, such as 4t (not " + units + ")";
  if (units[0] == '-') return source + " never begins with -";
  return {};
}

// Settings given by name (or by a style): every operand is a file.
Operands byName(const CommandLine& line, Operands result) {
  const NamedSettings& named = line.named;
  if (named.style) result.settings = styleArguments(*named.style);
  if (named.units) result.settings.units = *named.units;
  if (named.indentTags) result.settings.indentList = *named.indentTags;
  if (named.breakTags) result.settings.breakList = *named.breakTags;
  if (named.verbatimTags) result.settings.verbatimList = *named.verbatimTags;
  if (std::string problem = checkUnits(result.settings.units, "--units"); !problem.empty()) return refuse(problem);
  result.files = line.operands;
  return result;
}

// The four settings by position, then files.
Operands byPosition(const CommandLine& line, const PathExists& exists, Operands result) {
  const std::vector<std::string>& ops = line.operands;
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
  result.files.assign(ops.begin() + 4, ops.end());
  return result;
}

// A units value among the files that names nothing, such as 4t in
// "tagloom page.html 4t D D D": settings were meant, not files, and one hint
// says so instead of an error for each.
std::string settingsAmongFiles(const CommandLine& line, const Operands& result, const PathExists& exists) {
  const std::vector<std::string>& files = result.files;
  for (size_t i = 0; i < files.size(); ++i) {
    if (!mayBePositionalUnits(files[i]) || exists(files[i])) continue;
    if (line.named.any()) {
      return files[i] + " is no file or folder, and settings by position cannot go with settings by name: "
                        "give every setting by name (--units " + files[i] + ")";
    }
    std::string settings = files[i];
    for (size_t k = i + 1; k < std::min(files.size(), i + 4); ++k) settings += " " + files[k];
    return files[i] + " is no file or folder: settings by position come before the files, as in tagloom " +
           settings + " FILE..., or go by name anywhere (--units " + files[i] + ")";
  }
  return {};
}

// The first operand begins the four settings by position when it names
// nothing and is a units value; with four operands or more, any two
// characters are, as they always were (nn is 62 spaces and the script lines'
// own blanks).
bool takenAsUnits(const std::vector<std::string>& ops, const PathExists& exists) {
  if (ops.empty() || exists(ops[0])) return false;
  return mayBePositionalUnits(ops[0]) || (ops.size() >= 4 && ops[0].size() == 2 && ops[0][0] != '-');
}

}  // namespace

Operands readOperands(const CommandLine& line, const PathExists& exists) {
  const std::vector<std::string>& ops = line.operands;
  Operands result;
  result.settings = Arguments{kDefaultUnits, kDefaultList, kDefaultList, kDefaultList};
  const bool fileMode = line.mode != Mode::Output;

  if (line.named.any()) {
    result = byName(line, std::move(result));
  } else if (takenAsUnits(ops, exists)) {
    result = byPosition(line, exists, std::move(result));
  } else {
    result.files = ops;
  }
  if (result.kind != OperandKind::Ready) return result;

  if (line.nestServerBlocks) result.settings.nestServerBlocks = true;
  result.settings.startIn = line.startIn;
  result.settings.lines = line.lines;
  if (result.files.empty()) {
    if (fileMode) return refuse(line.modeOption + " needs at least one file or folder");
    // The plain filter with nothing at all on its command line is the banner.
    if (ops.empty() && !line.named.any()) result.kind = OperandKind::FewerThanFour;
    return result;
  }
  if (std::string problem = settingsAmongFiles(line, result, exists); !problem.empty()) return refuse(problem);
  if (line.lines && result.files.size() > 1) return refuse("--lines re-lays one text: standard input or one file");
  if (std::count(result.files.begin(), result.files.end(), "-") > 1) {
    return refuse("- (standard input) can be given only once");
  }
  if (line.mode == Mode::InPlace && std::count(result.files.begin(), result.files.end(), "-") > 0) {
    return refuse(line.modeOption + " cannot replace standard input; without it the text goes to standard output");
  }
  return result;
}

}  // namespace tagloom
