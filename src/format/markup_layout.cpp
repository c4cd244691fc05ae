// Markup segment layout; see markup_layout.h.
#include "format/markup_layout.h"

#include "format/html_layout.h"
#include "format/markup_scanner.h"
#include "format/text.h"

namespace tagloom {

namespace {

// Indentation of an output line that begins with a markup segment. Inside a
// verbatim element the input's own blanks are kept. Verbatim::Closed means
// the element has closed: the line that holds its closing tag has kept its
// blanks, and the first output line begun after it is indented normally.
void writeLineIndent(FormatContext& c, bool closesVerbatim) {
  LayoutState& s = c.state;
  if (s.verbatim == Verbatim::Closed && !closesVerbatim) s.verbatim = Verbatim::Off;
  if (s.verbatim == Verbatim::Off) {
    writeIndent(c, c.settings.markupUnit, s.dedentPending ? s.depth - 1 : s.depth, true);
    s.dedentPending = false;
    return;
  }
  copyLeadingBlanks(c);
  // An opening tag on a line that keeps its own blanks owes no dedent to a
  // later line.
  s.dedentPending = false;
  if (closesVerbatim) s.verbatim = Verbatim::Off;
}

// A verbatim tag turns verbatim mode on; returns whether it closes the
// element.
bool applyVerbatim(FormatContext& c, const MarkupSegment& segment, uint8_t kinds) {
  if ((kinds & kVerbatimTag) == 0) return false;
  c.state.verbatim = segment.closing ? Verbatim::Closed : Verbatim::Open;
  return segment.closing;
}

// Verbatim tags with the "html" list: the blanks before a start tag that
// begins its line lie outside the element, so that line is indented as
// markup; the element's content keeps its blanks from the next line on.
bool applyHtmlVerbatim(FormatContext& c, const MarkupSegment& segment) {
  LayoutState& s = c.state;
  if (segment.name.empty()) return false;
  const uint8_t kinds = c.settings.kindsOf(segment.name);
  if ((kinds & kVerbatimTag) != 0 && !segment.closing && s.atLineStart && s.verbatim == Verbatim::Off) {
    writeLineIndent(c, false);
    s.atLineStart = false;
  }
  return applyVerbatim(c, segment, kinds);
}

// The tag lists' level changes and line breaks for a segment with a name;
// returns where the rest of the line starts.
const char* applyTagLists(FormatContext& c, const MarkupSegment& segment, const char* next, bool& closesVerbatim) {
  LayoutState& s = c.state;
  const uint8_t kinds = c.settings.kindsOf(segment.name);
  const bool indenting = (kinds & kIndentTag) != 0;
  if (indenting) {
    if (!segment.closing) {
      ++s.depth;
      s.dedentPending = true;
    } else if (!(s.firstLine && s.atLineStart)) {
      // Closing tags that begin the first input line stay at the base
      // indentation: the input is a stretch cut out of a deeper level.
      --s.depth;
    }
  }
  if ((kinds & (kIndentTag | kBreakTag)) != 0) {
    if (!s.atLineStart) {
      writeLineBreak(c);
      s.atLineStart = true;
    }
    if (next < c.line.end) {
      s.breakPending = true;
      next = trimSet(c, next);
    }
  }
  closesVerbatim = applyVerbatim(c, segment, kinds);
  return next;
}

}  // namespace

const char* emitMarkupSegment(FormatContext& c, const char* rest) {
  LayoutState& s = c.state;
  const MarkupState before = s.markupState;
  const MarkupSegment segment = scanMarkupSegment(c.line, s.markupState, rest);
  const char* next = segment.end;
  if (s.markupState == MarkupState::Script) s.scriptBraceDepth = 0;

  bool closesVerbatim = false;
  if (c.settings.nestServerBlocks) applyServerNesting(c, segment);
  if (c.settings.htmlElements) {
    next = applyHtmlElements(c, segment, before, next);
    closesVerbatim = applyHtmlVerbatim(c, segment);
  } else if (!segment.name.empty()) {
    next = applyTagLists(c, segment, next, closesVerbatim);
  }

  if (s.atLineStart) writeLineIndent(c, closesVerbatim);

  // Code after a script start tag or "<?" starts on a line of its own.
  if ((s.markupState == MarkupState::Script || s.markupState == MarkupState::Server) && next < c.line.end) {
    s.breakPending = true;
  }

  writePlaced(c, segment.begin, segment.end);
  s.atLineStart = false;
  if (s.breakPending) endOutputLine(c);
  return next;
}

}  // namespace tagloom
