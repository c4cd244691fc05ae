// Pattern matching; see glob.h.
#include "cli/glob.h"

#include <cstddef>

namespace tagloom {

namespace {

// Matches the set that starts at pattern[p] == '[' against c. Sets `end` to
// the position after the closing "]"; a "[" without one is an ordinary
// character, and then `end` is p + 1 and the result compares c with "[".
bool matchSet(std::string_view pattern, size_t p, char c, size_t& end) {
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
    auto u = static_cast<unsigned char>(c);
    if (low <= u && u <= high) found = true;
  }
  if (i >= pattern.size()) {
    end = p + 1;
    return c == '[';
  }
  end = i + 1;
  return c != '/' && found != negate;
}

}  // namespace

bool globMatches(std::string_view pattern, std::string_view text) {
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
        ok = matchSet(pattern, p, text[t], next);
      } else if (c == '\\' && p + 1 < pattern.size()) {
        ok = text[t] == pattern[p + 1];
        next = p + 2;
      } else {
        ok = text[t] == c;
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

}  // namespace tagloom
