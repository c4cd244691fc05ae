// Indentation and blanks; see text.h.
#include "format/text.h"

namespace tagloom {

namespace {

// a × b + c, held at the int64_t limits instead of overflowing. A count that
// large cannot be written anyway; keeping its sign keeps "nothing for a
// count of 0 or less" right.
int64_t saturatedMulAdd(int64_t a, int64_t b, int64_t c) {
  int64_t product = 0;
  if (__builtin_mul_overflow(a, b, &product)) product = (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
  int64_t sum = 0;
  if (__builtin_add_overflow(product, c, &sum)) sum = c < 0 ? INT64_MIN : INT64_MAX;
  return sum;
}

}  // namespace

void writeIndent(FormatContext& c, const Unit& unit, int64_t level, bool withBase) {
  writeHeldBlanks(c);
  const int64_t base = withBase ? c.state.baseIndent : 0;
  if (unit.tabs()) {
    c.out.repeat('\t', saturatedMulAdd(1, level, base));
  } else {
    c.out.repeat(' ', saturatedMulAdd(unit.width, level, base));
  }
}

void copyLeadingBlanks(FormatContext& c) {
  const char* end = c.line.start;
  while (end < c.line.rawEnd && isBlank(*end)) ++end;
  writeKept(c, c.line.start, end);
}

void writePlaced(FormatContext& c, const char* begin, const char* end) {
  const char* kept = end;
  while (kept > begin && isTrimmed(kept[-1])) --kept;
  if (kept == begin) {
    if (begin == end) return;
    // Blanks alone join those held right before them in the line.
    if (c.line.heldBlanksEnd != begin) writeHeldBlanks(c);
    if (c.line.heldBlanks == c.line.heldBlanksEnd) c.line.heldBlanks = begin;
    c.line.heldBlanksEnd = end;
    return;
  }
  writeHeldBlanks(c);
  c.out.write(begin, kept);
  c.line.heldBlanks = kept;
  c.line.heldBlanksEnd = end;
}

}  // namespace tagloom
