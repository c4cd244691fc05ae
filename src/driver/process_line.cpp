// Per-line dispatch; see process_line.h.
#include "driver/process_line.h"

#include "driver/text_helpers.h"
#include "markup/comment.h"
#include "markup/markup_formatter.h"
#include "script/script_formatter.h"

namespace tagloom {

void processLine(FormatterState& state, const char* begin, const char* end, const ByteMaps& maps) {
  state.lineStart = begin;
  state.lineMaps = maps;
  state.lineEnd = end;
  state.rawEnd = end;
  // What the caches remember points into the previous line, so it must go before any search in
  // this one.
  state.markupCache.reset();
  state.scriptCache.reset();
  state.atLineStart = true;

  const char* rest = trimSet(state, begin);
  while (rest < state.lineEnd) {
    // The state is read afresh for each segment because a formatter may change it, so one line can
    // pass through several formatters.
    switch (state.markupState) {
      case MS_COMMENT:
        rest = emitCommentSegment(state, rest);
        break;
      case MS_SCRIPT:
      case MS_SERVER:
        rest = emitScriptSegment(state, rest, state.markupState);
        break;
      default:
        rest = emitMarkupSegment(state, rest);
        break;
    }
  }
  // Reached for a blank line too, when trimming leaves the loop nothing to do.
  writeLineBreak(state);
  state.firstLine = false;
}

}  // namespace tagloom
