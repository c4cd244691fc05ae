// Comment pass-through; see comment.h.
//
// "<?" and "?>" inside the comment are counted in commentNest: a "-->"
// between them belongs to the server block's code.
#include "format/comment.h"

#include "format/text.h"

namespace tagloom {

namespace {

// Whether x was found and lies before the other two markers that were found.
bool firstOf(const char* x, const char* a, const char* b) {
  return x != nullptr && (a == nullptr || x < a) && (b == nullptr || x < b);
}

// Where the comment ends on this line (after its "-->"), or the line's end.
// Reads the line and the state; writes nothing.
const char* scanComment(LineContext& line, LayoutState& state, const char* rest) {
  const char* end = line.end;
  const char* p = rest;
  for (;;) {
    const char* close = line.commentEnd.find(p, end);
    const char* serverOpen = line.serverOpen.find(p, end);
    const char* serverClose = line.serverClose.find(p, end);
    if (firstOf(close, serverOpen, serverClose)) {
      if (state.commentNest == 0) {
        state.markupState = MarkupState::Ready;
        return close + 3;
      }
      p = close + 3;
    } else if (firstOf(serverOpen, close, serverClose)) {
      ++state.commentNest;
      p = serverOpen + 2;
    } else if (firstOf(serverClose, close, serverOpen)) {
      --state.commentNest;
      p = serverClose + 2;
    } else {
      return end;  // the comment goes on in the next line
    }
  }
}

}  // namespace

const char* emitCommentSegment(FormatContext& c, const char* rest) {
  const char* next = scanComment(c.line, c.state, rest);
  if (c.state.atLineStart) copyLeadingBlanks(c);
  writePlaced(c, rest, next);
  c.state.atLineStart = false;
  return next;
}

}  // namespace tagloom
