// Comment pass-through; see comment.h.
//
// A comment ends at the first "-->" met while no server block written inside
// it is open: "<?" and "?>" inside the comment are counted in commentNest.
#include "markup/comment.h"

#include "driver/text_helpers.h"

namespace tagloom {

const char* scanCommentSegment(FormatterState& state, const char* rest) {
  MarkupCache& cache = state.markupCache;
  const char* end = state.lineEnd;
  const char* p = rest;
  for (;;) {
    const char* close = cache.commentEnd.find(p, end, "-->");
    const char* serverOpen = cache.serverOpen.find(p, end, "<?");
    const char* serverClose = cache.serverClose.find(p, end, "?>");
    auto first = [](const char* x, const char* a, const char* b) {
      return x != nullptr && (a == nullptr || x < a) && (b == nullptr || x < b);
    };
    if (first(close, serverOpen, serverClose)) {
      if (state.commentNest == 0) {
        state.markupState = MS_READY;
        return close + 3;
      }
      p = close + 3;  // part of a server block inside the comment
    } else if (first(serverOpen, close, serverClose)) {
      ++state.commentNest;
      p = serverOpen + 2;
    } else if (first(serverClose, close, serverOpen)) {
      --state.commentNest;
      p = serverClose + 2;
    } else {
      return end;  // the comment goes on in the next line
    }
  }
}

const char* emitCommentSegment(FormatterState& state, const char* rest) {
  const char* next = scanCommentSegment(state, rest);
  // Comment lines keep the input's own indentation.
  if (state.atLineStart) copyLeadingBlanks(state);
  state.out.write(rest, next);
  state.atLineStart = false;
  return next;
}

}  // namespace tagloom
