// Checked setting values; see setting_values.h.
#include "cli/setting_values.h"

#include <cstddef>

namespace tagloom {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A byte no tag name holds: the list would match nothing, so it is a slip.
bool unfitForTagName(char c) {
  switch (c) {
    case ' ': case '\t': case '\r': case '\n': case '\f': case '\v':
    case '<': case '>': case '/': case '=': case '"': case '\'':
      return true;
    default:
      return false;
  }
}

std::string lowerCase(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    // Folds ASCII letters only, whatever the locale; bytes of UTF-8 sequences pass unchanged.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

}  // namespace

bool isDocumentedUnits(std::string_view units) {
  // The letter n is accepted only in second place: "2n" passes, "n2" does not. Upper case is
  // refused here.
  return units.size() == 2 && (units[0] == 't' || isDigit(units[0])) &&
         (units[1] == 't' || units[1] == 'n' || isDigit(units[1]));
}

bool mayBePositionalUnits(std::string_view operand) {
  if (operand.size() != 2) return false;
  const char markup = operand[0] == 'T' ? 't' : operand[0];
  const char script = operand[1] == 'T' ? 't' : operand[1] == 'N' ? 'n' : operand[1];
  // The folded copy serves only this test: "4T" is checked as "4t" and passes, while "N4" fails
  // because N is not folded in first place.
  return isDocumentedUnits(std::string{markup, script});
}

std::string unitsProblem(std::string_view units, std::string_view source) {
  if (isDocumentedUnits(units)) return {};
  return std::string(source) +
         " takes two characters, t or a digit for markup and t, n or a digit for scripts, such as 4t (not " +
         std::string(units) + ")";
}

TagListValue normalizeTagList(std::string_view value, std::string_view source, bool htmlValue) {
  TagListValue result;
  size_t start = 0;
  bool first = true;
  // The last entry sets start to size + 1, which ends the loop. An empty value makes one round
  // with an empty entry and gives an empty list without a problem.
  while (start <= value.size()) {
    size_t comma = value.find(',', start);
    if (comma == std::string_view::npos) comma = value.size();
    const std::string_view entry = value.substr(start, comma - start);
    start = comma + 1;
    // Skipped before `first` is cleared, so in ",D,p" the D still counts as the first entry and
    // the result is "D,p".
    if (entry.empty()) continue;
    // html in any letter case, as names are taken: HTML is the same value.
    const bool html = first && htmlValue && lowerCase(entry) == "html";
    const bool defaults = first && entry == "D";
    first = false;
    if (defaults || html) {
      result.list = html ? "html" : "D";
      continue;
    }
    for (char c : entry) {
      if (!unfitForTagName(c)) continue;
      result.problem = std::string(source) + " takes tag names separated by commas, such as D,span,p (not " +
                       std::string(value) + "): " + std::string(entry) + " is no tag name";
      // The list may already hold earlier entries, so callers must look at `problem` first.
      return result;
    }
    // The comma goes before each name, so "span,P" becomes ",span,p". A later D is a plain name:
    // "span,D" gives ",span,d".
    result.list += ',';
    result.list += lowerCase(entry);
  }
  return result;
}

}  // namespace tagloom
