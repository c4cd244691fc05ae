// Comment pass-through; see comment.h.
#include "markup/comment.h"

#include "driver/text_helpers.h"

namespace tagloom {

const char* scanCommentSegment(FormatterState& state, const char* rest) {
  (void)rest;
  return state.lineEnd;
}

const char* emitCommentSegment(FormatterState& state, const char* rest) {
  const char* next = scanCommentSegment(state, rest);
  if (state.atLineStart) copyLeadingBlanks(state);
  state.out.write(rest, next);
  state.atLineStart = false;
  return next;
}

}  // namespace tagloom
