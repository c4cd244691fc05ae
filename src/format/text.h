// Small operations shared by every formatter: trimming the rest of the line,
// and writing indentation, the input line's own leading blanks and line
// breaks.
#pragma once

#include <cstdint>

#include "format/bytes.h"
#include "format/context.h"

namespace tagloom {

// Trims " \t\r\n" from both ends of [p, line.end): see LineContext::trimFrom.
inline const char* trimSet(FormatContext& c, const char* p) { return c.line.trimFrom(p); }

// Writes the indentation of `level` in `unit` (tabs or that many spaces per
// level), plus the base indentation when withBase is set. A count of 0 or
// less writes nothing.
void writeIndent(FormatContext& c, const Unit& unit, int64_t level, bool withBase);

// Writes the input line's own leading spaces and tabs.
void copyLeadingBlanks(FormatContext& c);

// Writes the blanks held back from the last piece: more follows on the
// output line.
inline void writeHeldBlanks(FormatContext& c) {
  if (c.line.heldBlanks == c.line.heldBlanksEnd) return;
  c.out.write(c.line.heldBlanks, c.line.heldBlanksEnd);
  c.line.heldBlanks = c.line.heldBlanksEnd = nullptr;
}

// Writes [begin, end), a piece of the line that the layout places. Its
// trailing spaces, tabs and carriage returns are held back until more is
// written on the same output line; a line break drops them.
void writePlaced(FormatContext& c, const char* begin, const char* end);

// Writes [begin, end) byte for byte, blanks at its end included: bytes of a
// literal, which the layout never changes.
inline void writeKept(FormatContext& c, const char* begin, const char* end) {
  writeHeldBlanks(c);
  c.out.write(begin, end);
}

inline void writeLineBreak(FormatContext& c) {
  c.line.heldBlanks = c.line.heldBlanksEnd = nullptr;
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
