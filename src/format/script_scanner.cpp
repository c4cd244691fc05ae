// Script token scanner; see script_scanner.h.
#include "format/script_scanner.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "format/next_marker.h"
#include "format/text.h"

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
const char* continueString(FormatContext& c, const char* from, char quote, TokenState whenClosed) {
  const char* end = c.line.end;
  for (const char* q = from; q < end;) {
    const char* found = static_cast<const char*>(std::memchr(q, quote, static_cast<size_t>(end - q)));
    if (found == nullptr) break;
    if (found > c.line.start && found[-1] == '\\') {
      q = found + 1;
      continue;
    }
    c.state.tokenState = whenClosed;
    return found + 1;
  }
  return end;
}

// The bytes that a parenthesis group acts on: parentheses and quotes.
struct GroupMarks {
  bool at[256] = {};
  constexpr GroupMarks() {
    for (unsigned char c : {'(', ')', '"', '\''}) at[c] = true;
  }
};
constexpr GroupMarks kGroupMarks;

// The first parenthesis or quote in [p, end), or end. Groups hold long runs
// of other bytes (conditions, calls with many arguments), and they are the
// largest share of the bytes of scripts: testing sixteen bytes at a time
// where the processor has SSE2 takes the whole filter's instructions per
// byte on the benchmark corpus from 14 % above those of the earlier,
// heavily tuned build to 4 % above (bench/README.md). Elsewhere, and for
// the last bytes of a line, the bytes are tested one at a time.
const char* nextGroupMark(const char* p, const char* end) {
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
const char* continueGroup(FormatContext& c, const char* from) {
  const char* end = c.line.end;
  for (const char* q = nextGroupMark(from, end); q < end; q = nextGroupMark(q + 1, end)) {
    switch (*q) {
      case '(':
        ++c.state.parenDepth;
        break;
      case '"':
        c.state.tokenState = TokenState::ParenDq;
        return q + 1;
      case '\'':
        c.state.tokenState = TokenState::ParenSq;
        return q + 1;
      case ')':
        if (--c.state.parenDepth == 0) {
          c.state.tokenState = TokenState::None;
          return q + 1;
        }
        break;
      default:
        break;
    }
  }
  c.state.tokenState = TokenState::Parens;
  return end;
}

// Continues a block comment from `from`, looking for its "*/".
const char* continueBlockComment(FormatContext& c, const char* from) {
  const char* close = findIn(from, c.line.end, "*/");
  if (close == nullptr) {
    c.state.tokenState = TokenState::BlockComment;
    return c.line.end;
  }
  c.state.tokenState = TokenState::None;
  return close + 2;
}

// A ";" keeps a comment that follows it (after blanks) in the same token, so
// the comment stays on the statement's line.
const char* scanSemicolon(FormatContext& c, const char* afterSemicolon) {
  const char* end = c.line.end;
  const char* r = afterSemicolon;
  while (r < end && isBlank(*r)) ++r;
  c.state.tokenState = TokenState::Semicolon;
  if (end - r >= 2 && r[0] == '/' && r[1] == '/') return end;
  if (end - r >= 2 && r[0] == '/' && r[1] == '*') {
    const char* close = findIn(r + 2, end, "*/");
    if (close != nullptr) return close + 2;
    c.state.tokenState = TokenState::BlockComment;
    return end;
  }
  return afterSemicolon;
}

const char* startToken(FormatContext& c, const char* p) {
  TokenState& ts = c.state.tokenState;
  const char* end = c.line.end;
  const char* q = p + 1;
  c.state.parenDepth = 0;
  const char first = *p;
  if (isBlank(first)) {
    while (q < end && isBlank(*q)) ++q;
    ts = TokenState::None;
    return q;
  }
  switch (first) {
    case '{':
      ts = TokenState::OpenBrace;
      return q;
    case '}':
      ts = TokenState::CloseBrace;
      return q;
    case '"':
      ts = TokenState::DqString;
      return continueString(c, q, '"', TokenState::None);
    case '\'':
      ts = TokenState::SqString;
      return continueString(c, q, '\'', TokenState::None);
    case '(':
      c.state.parenDepth = 1;
      return continueGroup(c, q);
    case '/':
      if (q < end && *q == '/') {
        ts = TokenState::None;
        return end;
      }
      // The search for "*/" starts at the "*", so "/*/" is a whole comment.
      if (q < end && *q == '*') return continueBlockComment(c, q);
      ts = TokenState::Other;
      return q;
    case ';':
      return scanSemicolon(c, q);
    default:
      break;
  }
  if (isWordByte(first)) {
    while (q < end && (isWordByte(*q) || isBlank(*q))) ++q;
    ts = TokenState::Word;
    return q;
  }
  while (q < end && !endsOperatorRun(*q)) ++q;
  ts = TokenState::Other;
  return q;
}

}  // namespace

const char* scanScriptToken(FormatContext& c, const char* p) {
  switch (c.state.tokenState) {
    case TokenState::None:
      return startToken(c, p);
    case TokenState::DqString:
      return continueString(c, p, '"', TokenState::None);
    case TokenState::SqString:
      return continueString(c, p, '\'', TokenState::None);
    case TokenState::ParenDq:
      return continueString(c, p, '"', TokenState::Parens);
    case TokenState::ParenSq:
      return continueString(c, p, '\'', TokenState::Parens);
    case TokenState::Parens:
      return continueGroup(c, p);
    case TokenState::BlockComment:
      return continueBlockComment(c, p);
    default:
      return p;
  }
}

}  // namespace tagloom
