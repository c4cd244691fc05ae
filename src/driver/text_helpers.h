// Small operations shared by the driver and every formatter: byte classes,
// trimming the rest of the line, tag-list lookup, and writing indentation or
// the input line's own leading blanks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "driver/formatter_state.h"

namespace tagloom {

// Byte classes of the "C" locale: no byte above 127 is a letter or a digit.
inline bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
// The trim set " \t\r\n".
inline bool isTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Trims " \t\r\n" from both ends of [p, state.lineEnd): the end of the line
// moves back over trailing blanks; returns the first kept byte (lineEnd when
// nothing is kept). Bytes before p are untouched. Inline: it runs once per
// line and after every forced break.
inline const char* trimSet(FormatterState& state, const char* p) {
  const char* end = state.lineEnd;
  while (p < end && isTrimmed(*p)) ++p;
  if (p == end) return p;
  while (end - 1 > p && isTrimmed(end[-1])) --end;
  state.lineEnd = end;
  return p;
}

// Whether ",name," (name folded to lower case, A to Z only) occurs in the
// comma-bracketed list. An empty name or one that begins with "," is never
// listed.
bool isListedTag(FormatterState& state, const std::string& list, std::string_view name);

// The IN_*_TAGS bits of the state's lists for which isListedTag holds, by
// searching the lists themselves.
unsigned tagListsBySearch(FormatterState& state, std::string_view name);

// The same bits, from the state's tag index where it can answer. Inline: it
// runs for every named segment.
inline unsigned tagListsOf(FormatterState& state, std::string_view name) {
  if (state.tagIndex.ready()) {
    int lists = state.tagIndex.lookup(name);
    if (lists >= 0) return static_cast<unsigned>(lists);
  }
  return tagListsBySearch(state, name);
}

// Writes the indentation of `level` in `unit` (tabs for TAB_UNIT, otherwise
// unit spaces per level), plus baseIndent when withBase is set. A count of 0
// or less writes nothing.
void writeIndent(FormatterState& state, int64_t unit, int64_t level, bool withBase);

// Writes the input line's own leading spaces and tabs.
void copyLeadingBlanks(FormatterState& state);

// Ends the current output line.
inline void writeLineBreak(FormatterState& state) { state.out.put('\n'); }

}  // namespace tagloom
