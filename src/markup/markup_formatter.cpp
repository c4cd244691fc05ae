// Markup segment layout; see markup_formatter.h.
#include "markup/markup_formatter.h"

#include "driver/text_helpers.h"
#include "markup/markup_scanner.h"

namespace tagloom {

namespace {

// Indentation of an output line that begins with a markup segment. Inside a
// verbatim element the input's own blanks are kept. verbatimMode 1 means the
// element has closed: the line that holds its closing tag has kept its blanks,
// and the first output line begun after it is indented normally again.
void writeLineIndent(FormatterState& state, bool closesVerbatim) {
  if (state.verbatimMode == 1 && !closesVerbatim) state.verbatimMode = 0;
  if (state.verbatimMode == 0) {
    if (state.dedentPending) {
      writeIndent(state, state.markupUnit, state.depth - 1, true);
      state.dedentPending = false;
    } else {
      writeIndent(state, state.markupUnit, state.depth, true);
    }
    return;
  }
  copyLeadingBlanks(state);
  // An opening tag on a line that keeps its own blanks owes no dedent to a
  // later line.
  state.dedentPending = false;
  if (closesVerbatim) state.verbatimMode = 0;
}

}  // namespace

const char* emitMarkupSegment(FormatterState& state, const char* rest) {
  MarkupSegment segment;
  const char* next = scanMarkupSegment(state, rest, segment);
  if (state.markupState == MS_SCRIPT) state.scriptBraceDepth = 0;

  bool closesVerbatim = false;
  if (!segment.name.empty()) {
    const unsigned lists = tagListsOf(state, segment.name);
    const bool indenting = (lists & IN_INDENT_TAGS) != 0;
    if (indenting) {
      if (!segment.closing) {
        ++state.depth;
        state.dedentPending = true;
      } else if (!(state.firstLine && state.atLineStart)) {
        // Closing tags that begin the first input line stay at the base
        // indentation: the input is a stretch cut out of a deeper level.
        --state.depth;
      }
    }
    if (indenting || (lists & IN_BREAK_TAGS) != 0) {
      if (!state.atLineStart) {
        writeLineBreak(state);
        state.atLineStart = true;
      }
      if (next < state.lineEnd) {
        state.breakPending = true;
        next = trimSet(state, next);
      }
    }
    if ((lists & IN_VERBATIM_TAGS) != 0) {
      state.verbatimMode = segment.closing ? 1 : 2;
      closesVerbatim = segment.closing;
    }
  }

  if (state.atLineStart) writeLineIndent(state, closesVerbatim);

  // Code after a script start tag or "<?" starts on a line of its own.
  if ((state.markupState == MS_SCRIPT || state.markupState == MS_SERVER) && next < state.lineEnd) {
    state.breakPending = true;
  }

  state.out.write(segment.begin, segment.end);
  state.atLineStart = false;
  if (state.breakPending) {
    writeLineBreak(state);
    state.breakPending = false;
    state.atLineStart = true;
  }
  return next;
}

}  // namespace tagloom
