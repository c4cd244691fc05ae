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

const char* scanComment(FormatContext& c, const char* rest) {
  const char* end = c.line.end;
  const char* p = rest;
  for (;;) {
    const char* close = c.line.commentEnd.find(p, end);
    const char* serverOpen = c.line.serverOpen.find(p, end);
    const char* serverClose = c.line.serverClose.find(p, end);
    if (firstOf(close, serverOpen, serverClose)) {
      if (c.state.commentNest == 0) {
        c.state.markupState = MarkupState::Ready;
        return close + 3;
      }
      p = close + 3;
    } else if (firstOf(serverOpen, close, serverClose)) {
      ++c.state.commentNest;
      p = serverOpen + 2;
    } else if (firstOf(serverClose, close, serverOpen)) {
      --c.state.commentNest;
      p = serverClose + 2;
    } else {
      return end;  // the comment goes on in the next line
    }
  }
}

}  // namespace

const char* emitCommentSegment(FormatContext& c, const char* rest) {
  const char* next = scanComment(c, rest);
  if (c.state.atLineStart) copyLeadingBlanks(c);
  c.out.write(rest, next);
  c.state.atLineStart = false;
  return next;
}

}  // namespace tagloom
