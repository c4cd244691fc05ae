// Pattern matching; see glob.h.
#include "cli/glob.h"

#include <cstddef>
#include <vector>

namespace tagloom {

namespace {

char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The ASCII letter of the other case; any other byte as it is.
char otherCase(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  return lowerCase(c);
}

bool inRange(char c, unsigned char low, unsigned char high) {
  auto u = static_cast<unsigned char>(c);
  return low <= u && u <= high;
}

bool sameByte(char a, char b, bool foldCase) { return a == b || (foldCase && lowerCase(a) == lowerCase(b)); }

// Matches the set that starts at pattern[p] == '[' against c. Sets `end` to
// the position after the closing "]"; a "[" without one is an ordinary
// character, and then `end` is p + 1 and the result compares c with "[".
bool matchSet(std::string_view pattern, size_t p, char c, bool foldCase, size_t& end) {
  size_t i = p + 1;
  bool negate = i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^');
  if (negate) ++i;
  // One character of the set at i, a "\" taking the next as it is; moves i past it.
  auto member = [&](size_t& at) {
    if (pattern[at] == '\\' && at + 1 < pattern.size()) ++at;
    return static_cast<unsigned char>(pattern[at++]);
  };
  bool found = false;
  bool first = true;
  while (i < pattern.size() && (pattern[i] != ']' || first)) {
    first = false;
    unsigned char low = member(i);
    unsigned char high = low;
    if (i + 1 < pattern.size() && pattern[i] == '-' && pattern[i + 1] != ']') {
      ++i;
      high = member(i);
    }
    if (inRange(c, low, high) || (foldCase && inRange(otherCase(c), low, high))) found = true;
  }
  if (i >= pattern.size()) {
    end = p + 1;
    return c == '[';
  }
  end = i + 1;
  return c != '/' && found != negate;
}

}  // namespace

bool globMatches(std::string_view pattern, std::string_view text, GlobCase letterCase) {
  const bool foldCase = letterCase == GlobCase::Insensitive;
  size_t p = 0;
  size_t t = 0;
  // Where the last "*" stood and the text position it has been tried up to:
  // on a mismatch the star takes one more character and matching resumes.
  size_t starP = std::string_view::npos;
  size_t starT = 0;
  while (t < text.size()) {
    if (p < pattern.size()) {
      char c = pattern[p];
      if (c == '*') {
        starP = ++p;
        starT = t;
        continue;
      }
      size_t next = p + 1;
      bool ok;
      if (c == '?') {
        ok = text[t] != '/';
      } else if (c == '[') {
        ok = matchSet(pattern, p, text[t], foldCase, next);
      } else if (c == '\\' && p + 1 < pattern.size()) {
        ok = sameByte(text[t], pattern[p + 1], foldCase);
        next = p + 2;
      } else {
        ok = sameByte(text[t], c, foldCase);
      }
      if (ok) {
        p = next;
        ++t;
        continue;
      }
    }
    // A star may not swallow a "/".
    if (starP == std::string_view::npos || text[starT] == '/') return false;
    p = starP;
    t = ++starT;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

namespace {

std::vector<std::string_view> segmentsOf(std::string_view path) {
  std::vector<std::string_view> segments;
  size_t start = 0;
  for (size_t slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/', start)) {
    segments.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  segments.push_back(path.substr(start));
  return segments;
}

}  // namespace

bool pathMatches(std::string_view pattern, std::string_view path, GlobCase letterCase) {
  const std::vector<std::string_view> want = segmentsOf(pattern);
  const std::vector<std::string_view> have = segmentsOf(path);
  const size_t columns = have.size() + 1;
  // matched[i * columns + j]: the pattern's segments from i on match the
  // path's segments from j on. Filled from the end.
  std::vector<char> matched((want.size() + 1) * columns, 0);
  matched[want.size() * columns + have.size()] = 1;
  for (size_t i = want.size(); i-- > 0;) {
    const bool last = i + 1 == want.size();
    for (size_t j = have.size() + 1; j-- > 0;) {
      bool ok;
      if (want[i] == "**") {
        // A last "**" takes everything inside, so at least one segment;
        // elsewhere it takes any number of them, none included.
        ok = last ? j < have.size() : matched[(i + 1) * columns + j] || (j < have.size() && matched[i * columns + j + 1]);
      } else {
        ok = j < have.size() && globMatches(want[i], have[j], letterCase) && matched[(i + 1) * columns + j + 1];
      }
      matched[i * columns + j] = ok ? 1 : 0;
    }
  }
  return matched[0] != 0;
}

}  // namespace tagloom
