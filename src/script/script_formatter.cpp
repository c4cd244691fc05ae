// Script block layout; see script_formatter.h.
#include "script/script_formatter.h"

#include "driver/text_helpers.h"

namespace tagloom {

const char* emitScriptSegment(FormatterState& state, const char* rest, int32_t kind) {
  (void)kind;
  if (state.atLineStart) writeIndent(state, state.markupUnit, state.depth, true);
  state.out.write(rest, state.lineEnd);
  state.atLineStart = false;
  return state.lineEnd;
}

}  // namespace tagloom
