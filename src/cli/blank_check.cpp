// Comparison that ignores blanks and line breaks; see blank_check.h.
#include "cli/blank_check.h"

#include <cstddef>
#include <cstring>

namespace tagloom {

namespace {

bool isLayoutByte(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

size_t skipLayout(std::string_view text, size_t i) {
  while (i < text.size() && isLayoutByte(text[i])) ++i;
  return i;
}

}  // namespace

bool sameApartFromBlanks(std::string_view a, std::string_view b) {
  size_t i = 0;
  size_t j = 0;
  for (;;) {
    // Stretches that are byte for byte the same (most of a line whose
    // indentation changed) agree apart from blanks as well: skip them eight
    // bytes at a time.
    while (i + 8 <= a.size() && j + 8 <= b.size() && std::memcmp(a.data() + i, b.data() + j, 8) == 0) {
      i += 8;
      j += 8;
    }
    while (i < a.size() && j < b.size() && a[i] == b[j]) {
      ++i;
      ++j;
    }
    i = skipLayout(a, i);
    j = skipLayout(b, j);
    if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
    if (a[i] != b[j]) return false;
    ++i;
    ++j;
  }
}

}  // namespace tagloom
