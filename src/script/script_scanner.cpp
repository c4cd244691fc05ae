// Script token scanner; see script_scanner.h.
#include "script/script_scanner.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "driver/line_search.h"
#include "driver/text_helpers.h"

namespace tagloom {
namespace {

bool isWordByte(char c) { return isLetter(c) || isDigit(c) || c == '_'; }

// An operator run takes in everything up to a letter, a digit or one of the
// bytes that begin or end another kind of token. Blanks and bytes of 128 and
// above stay in the run.
bool endsOperatorRun(char c) {
  if (isLetter(c) || isDigit(c)) return true;
  switch (c) {
    case '_':
    case '{':
    case '}':
    case '(':
    case ')':
    case ';':
    case '"':
    case '\'':
    case '/':
      return true;
    default:
      return false;
  }
}

// Continues a string from `from`: the token ends after the first quote that
// does not follow a backslash (a quote at the very start of the line follows
// nothing). Unclosed, the string takes the rest of the line and the state
// stays as it is.
const char* continueString(FormatterState& state, const char* from, char quote,
                           int32_t stateWhenClosed) {
  const char* end = state.lineEnd;
  const char* q = from;
  while (q < end) {
    const void* hit = std::memchr(q, quote, static_cast<size_t>(end - q));
    if (hit == nullptr) break;
    const char* found = static_cast<const char*>(hit);
    if (found > state.lineStart && found[-1] == '\\') {
      q = found + 1;
      continue;
    }
    state.tokenState = stateWhenClosed;
    return found + 1;
  }
  return end;
}

// The bytes that continueGroup acts on: parentheses and quotes.
struct GroupMarks {
  bool at[256] = {};
  constexpr GroupMarks() {
    for (unsigned char c : {'(', ')', '"', '\''}) at[c] = true;
  }
};
constexpr GroupMarks kGroupMarks;

// The first parenthesis or quote in [p, end), or end. Groups often hold
// long runs of other bytes (calls with many arguments): sixteen bytes are
// compared at a time where the vector unit allows it.
inline const char* nextGroupMark(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i open = _mm_set1_epi8('(');
  const __m128i close = _mm_set1_epi8(')');
  const __m128i dq = _mm_set1_epi8('"');
  const __m128i sq = _mm_set1_epi8('\'');
  for (; end - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, open), _mm_cmpeq_epi8(v, close)),
                                     _mm_or_si128(_mm_cmpeq_epi8(v, dq), _mm_cmpeq_epi8(v, sq)));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
    if (mask != 0) return p + __builtin_ctz(mask);
  }
#endif
  while (p < end && !kGroupMarks.at[static_cast<unsigned char>(*p)]) ++p;
  return p;
}

// Continues a parenthesis group from `from`. A quote ends the token right
// after it, so the string inside the group is read as a token of its own.
const char* continueGroup(FormatterState& state, const char* from) {
  const char* end = state.lineEnd;
  for (const char* q = nextGroupMark(from, end); q < end; q = nextGroupMark(q + 1, end)) {
    switch (*q) {
      case '(':
        ++state.parenDepth;
        break;
      case '"':
        state.tokenState = TS_PAREN_DQ;
        return q + 1;
      case '\'':
        state.tokenState = TS_PAREN_SQ;
        return q + 1;
      case ')':
        if (--state.parenDepth == 0) {
          state.tokenState = TS_NONE;
          return q + 1;
        }
        break;
      default:
        break;
    }
  }
  state.tokenState = TS_PARENS;
  return end;
}

// Continues a block comment from `from`, looking for its "*/".
const char* continueBlockComment(FormatterState& state, const char* from) {
  const char* close = findIn(from, state.lineEnd, "*/");
  if (close == nullptr) {
    state.tokenState = TS_BLOCK_COMMENT;
    return state.lineEnd;
  }
  state.tokenState = TS_NONE;
  return close + 2;
}

// A ";" keeps a comment that follows it (after blanks) in the same token, so
// the comment stays on the statement's line.
const char* scanSemicolon(FormatterState& state, const char* afterSemicolon) {
  const char* end = state.lineEnd;
  const char* r = afterSemicolon;
  while (r < end && isBlank(*r)) ++r;
  state.tokenState = TS_SEMICOLON;
  if (end - r >= 2 && r[0] == '/' && r[1] == '/') return end;
  if (end - r >= 2 && r[0] == '/' && r[1] == '*') {
    const char* close = findIn(r + 2, end, "*/");
    if (close != nullptr) return close + 2;
    state.tokenState = TS_BLOCK_COMMENT;
    return end;
  }
  return afterSemicolon;
}

const char* startToken(FormatterState& state, const char* p) {
  const char* end = state.lineEnd;
  const char* q = p + 1;
  state.parenDepth = 0;
  const char c = *p;
  if (isBlank(c)) {
    while (q < end && isBlank(*q)) ++q;
    state.tokenState = TS_NONE;
    return q;
  }
  switch (c) {
    case '{':
      state.tokenState = TS_OPEN_BRACE;
      return q;
    case '}':
      state.tokenState = TS_CLOSE_BRACE;
      return q;
    case '"':
      state.tokenState = TS_DQ_STRING;
      return continueString(state, q, '"', TS_NONE);
    case '\'':
      state.tokenState = TS_SQ_STRING;
      return continueString(state, q, '\'', TS_NONE);
    case '(':
      state.parenDepth = 1;
      return continueGroup(state, q);
    case '/':
      if (q < end && *q == '/') {
        state.tokenState = TS_NONE;
        return end;
      }
      // The search for "*/" starts at the "*", so "/*/" is a whole comment.
      if (q < end && *q == '*') return continueBlockComment(state, q);
      state.tokenState = TS_OTHER;
      return q;
    case ';':
      return scanSemicolon(state, q);
    default:
      break;
  }
  if (isWordByte(c)) {
    while (q < end && (isWordByte(*q) || isBlank(*q))) ++q;
    state.tokenState = TS_WORD;
    return q;
  }
  while (q < end && !endsOperatorRun(*q)) ++q;
  state.tokenState = TS_OTHER;
  return q;
}

}  // namespace

const char* scanScriptToken(FormatterState& state, const char* p) {
  switch (state.tokenState) {
    case TS_NONE:
      return startToken(state, p);
    case TS_DQ_STRING:
      return continueString(state, p, '"', TS_NONE);
    case TS_SQ_STRING:
      return continueString(state, p, '\'', TS_NONE);
    case TS_PAREN_DQ:
      return continueString(state, p, '"', TS_PARENS);
    case TS_PAREN_SQ:
      return continueString(state, p, '\'', TS_PARENS);
    case TS_PARENS:
      return continueGroup(state, p);
    case TS_BLOCK_COMMENT:
      return continueBlockComment(state, p);
    default:
      return p;
  }
}

}  // namespace tagloom
