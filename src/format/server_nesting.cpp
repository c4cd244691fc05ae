// Control structures opened and closed by server code; see server_nesting.h.
#include "format/server_nesting.h"

#include <initializer_list>

#include "format/text.h"

namespace tagloom {

namespace {

// The position after the string that begins with the quote at `at`.
size_t skipString(std::string_view code, size_t at) {
  const char quote = code[at];
  size_t i = at + 1;
  while (i < code.size() && code[i] != quote) i += code[i] == '\\' ? 2 : 1;
  return i + 1;
}

// The position after the comment that begins at `at`, or `at` when none does.
size_t skipComment(std::string_view code, size_t at) {
  if (code[at] == '#' || code.substr(at, 2) == "//") {
    const size_t end = code.find('\n', at);
    return end == std::string_view::npos ? code.size() : end + 1;
  }
  if (code.substr(at, 2) == "/*") {
    const size_t end = code.find("*/", at + 2);
    return end == std::string_view::npos ? code.size() : end + 2;
  }
  return at;
}

// Braces: the lowest brace level reached below the start, and the level at
// the end.
ServerNesting braceNesting(std::string_view code) {
  int64_t level = 0;
  int64_t lowest = 0;
  size_t i = 0;
  while (i < code.size()) {
    const char ch = code[i];
    if (ch == '"' || ch == '\'') {
      i = skipString(code, i);
      continue;
    }
    const size_t after = skipComment(code, i);
    if (after != i) {
      i = after;
      continue;
    }
    if (ch == '{') ++level;
    if (ch == '}' && --level < lowest) lowest = level;
    ++i;
  }
  return ServerNesting{-lowest, level - lowest};
}

std::string_view trimmed(std::string_view code) {
  while (!code.empty() && (isTrimmed(code.front()) || code.front() == ';')) code.remove_prefix(1);
  while (!code.empty() && (isTrimmed(code.back()) || code.back() == ';')) code.remove_suffix(1);
  return code;
}

// The word the code begins with, in lower case letters only.
std::string_view firstWord(std::string_view code) {
  size_t n = 0;
  while (n < code.size() && code[n] >= 'a' && code[n] <= 'z') ++n;
  return code.substr(0, n);
}

bool among(std::string_view word, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words) {
    if (word == w) return true;
  }
  return false;
}

// The alternative syntax: "if (...):" opens, "else:" and "case 1:" continue,
// "endif" closes.
ServerNesting keywordNesting(std::string_view code) {
  const std::string_view word = firstWord(code);
  if (among(word, {"endif", "endforeach", "endfor", "endwhile", "endswitch"})) return ServerNesting{1, 0};
  if (code.empty() || code.back() != ':') return ServerNesting{};
  if (among(word, {"if", "foreach", "for", "while", "switch"})) return ServerNesting{0, 1};
  if (among(word, {"else", "elseif", "case", "default"})) return ServerNesting{1, 1};
  return ServerNesting{};
}

}  // namespace

ServerNesting serverNestingOf(std::string_view code) {
  // The opener's "php" or "=" is not code.
  if (code.substr(0, 3) == "php" || code.substr(0, 3) == "PHP") code.remove_prefix(3);
  if (code.substr(0, 1) == "=") code.remove_prefix(1);
  code = trimmed(code);
  const ServerNesting braces = braceNesting(code);
  if (braces.closes != 0 || braces.opens != 0) return braces;
  return keywordNesting(code);
}

}  // namespace tagloom
