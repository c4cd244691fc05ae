// Small operations shared by every formatter: byte classes, trimming the rest
// of the line, and writing indentation, the input line's own leading blanks
// and line breaks.
#pragma once

#include <cstdint>

#include "format/context.h"

namespace tagloom {

// Byte classes of the "C" locale: no byte above 127 is a letter or a digit.
inline bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isBlank(char c) { return c == ' ' || c == '\t'; }
inline bool isTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Trims " \t\r\n" from both ends of [p, line.end): the end of the line moves
// back over trailing blanks; returns the first kept byte (line.end when
// nothing is kept). Bytes before p are untouched.
inline const char* trimSet(FormatContext& c, const char* p) {
  const char* end = c.line.end;
  while (p < end && isTrimmed(*p)) ++p;
  if (p == end) return p;
  while (end - 1 > p && isTrimmed(end[-1])) --end;
  c.line.end = end;
  return p;
}

// Writes the indentation of `level` in `unit` (tabs or that many spaces per
// level), plus the base indentation when withBase is set. A count of 0 or
// less writes nothing.
void writeIndent(FormatContext& c, const Unit& unit, int64_t level, bool withBase);

// Writes the input line's own leading spaces and tabs.
void copyLeadingBlanks(FormatContext& c);

inline void writeLineBreak(FormatContext& c) {
  if (c.state.crlfLineEnds) c.out.put('\r');
  c.out.put('\n');
}

// Ends the current output line.
inline void endOutputLine(FormatContext& c) {
  writeLineBreak(c);
  c.state.breakPending = false;
  c.state.atLineStart = true;
}

}  // namespace tagloom
