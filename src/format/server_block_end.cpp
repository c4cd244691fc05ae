// The end of a server block on its opener's line; see server_block_end.h.
#include "format/server_block_end.h"

#include "format/next_marker.h"
#include "format/script_literals.h"

namespace tagloom {
namespace {

// The bytes the search stops at: the "?" of the end tag, and what opens a
// literal or a comment.
struct EndMarks {
  bool at[256] = {};
  constexpr EndMarks() {
    for (unsigned char c : {'?', '"', '\'', '`', '/', '#'}) at[c] = true;
  }
};
constexpr EndMarks kEndMarks;

}  // namespace

const char* findServerBlockEnd(FormatContext& c, const char* from) {
  const char* end = c.line.end;
  bool inLineComment = false;
  const char* q = from;
  while (q < end) {
    while (q < end && !kEndMarks.at[static_cast<unsigned char>(*q)]) ++q;
    if (q == end) break;
    const char mark = *q;
    const bool pairFollows = end - q >= 2;
    if (mark == '?') {
      if (pairFollows && q[1] == '>') return q;
      ++q;
      continue;
    }
    if (inLineComment) {
      ++q;
      continue;
    }
    // The end of a literal or block comment that starts at q; none when it
    // runs on past the line, which then holds no end for the block.
    const char* after = q + 1;
    switch (mark) {
      case '"':
      case '\'':
        after = c.line.blockEndEnds.quote(mark).after(c.line.start, q + 1, end);
        if (mark == '"') {
          // An expression in the string ("{$a["?>"]}") may hold quotes.
          if (opensPhpExpression(c.line.blockEndEnds, c.line.start, q + 1, after, end)) {
            c.line.frameScratch.assign(1, kPhpDqText);
            after = runTemplate(c.line.frameScratch, q + 1, end);
            if (!c.line.frameScratch.empty()) after = nullptr;
          }
        }
        break;
      case '`':
        c.line.frameScratch.assign(1, kTemplateText);
        after = runTemplate(c.line.frameScratch, q + 1, end);
        if (!c.line.frameScratch.empty()) after = nullptr;
        break;
      case '/':
        if (pairFollows && q[1] == '/') {
          inLineComment = true;
        } else if (pairFollows && q[1] == '*') {
          const char* close = c.line.blockEndEnds.commentClose.find(q + 2, end);
          after = close != nullptr ? close + 2 : nullptr;
        }
        break;
      default:  // '#'
        inLineComment = startsHashComment(q, end);
        break;
    }
    if (after == nullptr) return nullptr;
    q = after;
  }
  return nullptr;
}

}  // namespace tagloom
