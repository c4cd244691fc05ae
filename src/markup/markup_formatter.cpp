// Markup segment layout; see markup_formatter.h.
#include "markup/markup_formatter.h"

#include "driver/text_helpers.h"

namespace tagloom {

const char* emitMarkupSegment(FormatterState& state, const char* rest) {
  if (state.atLineStart) writeIndent(state, state.markupUnit, state.depth, true);
  state.out.write(rest, state.lineEnd);
  state.atLineStart = false;
  return state.lineEnd;
}

}  // namespace tagloom
