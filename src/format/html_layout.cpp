// Elements as HTML defines them, and server nesting; see html_layout.h.
#include "format/html_layout.h"

#include <cstring>

#include "format/html_elements.h"
#include "format/server_nesting.h"
#include "format/text.h"

namespace tagloom {

namespace {

bool endsWith(const MarkupSegment& segment, std::string_view tail) {
  const auto size = static_cast<size_t>(segment.end - segment.begin);
  return size >= tail.size() && std::memcmp(segment.end - tail.size(), tail.data(), tail.size()) == 0;
}

// Closes the open element at `position` and those inside it.
void closeElements(LayoutState& s, size_t position) {
  s.depth = s.openElements.closeFrom(position) + s.serverNest;
  s.raisedOnLine = false;
  s.startTagContinues = false;
}

// An end tag with no open element of its name: in a stretch cut out of a
// page, it closes an element opened before the stretch, when nothing opened
// in the stretch is left open but elements whose end tag may be left out.
// Otherwise it is a stray end tag and changes nothing.
void closeOuterElement(FormatContext& c, std::string_view name) {
  LayoutState& s = c.state;
  if (!c.settings.indentsInHtml(name) || !s.openElements.allEndsOptional()) return;
  if (!s.openElements.empty()) closeElements(s, 0);
  // As with the other lists, closing tags that begin the first input line
  // stay at the base indentation.
  if (!(s.firstLine && s.atLineStart)) --s.depth;
}

void applyEndTag(FormatContext& c, std::string_view name) {
  LayoutState& s = c.state;
  const size_t open = s.openElements.nearest(name);
  if (open != OpenElements::npos) {
    closeElements(s, open);
  } else {
    closeOuterElement(c, name);
  }
}

void applyStartTag(FormatContext& c, const MarkupSegment& segment) {
  LayoutState& s = c.state;
  const std::string_view name = segment.name;
  const size_t implied = closedByStartTag(s.openElements, name);
  if (implied != OpenElements::npos) closeElements(s, implied);
  const bool continues = s.markupState >= MarkupState::InTag;
  // A script element's code or kept content, and its end tag, are never
  // laid out as markup: it opens no element here.
  if (s.markupState == MarkupState::Script || s.markupState == MarkupState::KeptScript) return;
  if (isVoidElement(name) || (!continues && endsWith(segment, "/>"))) return;
  const bool raises = c.settings.indentsInHtml(name) && !s.raisedOnLine;
  // A second element opened on the same line shares the first one's level:
  // its end tag returns to the level before the line.
  const int64_t levelBefore = s.depth - s.serverNest - (s.raisedOnLine ? 1 : 0);
  s.openElements.open(name, levelBefore, isEndOptional(name));
  s.startTagContinues = continues;
  if (!raises) return;
  ++s.depth;
  s.raisedOnLine = true;
  if (s.atLineStart) s.dedentPending = true;
}

// The rest of a start tag begun on an earlier line: the element closes when
// the tag ends with "/>", or when its end tag follows on this line.
void finishStartTag(FormatContext& c, const MarkupSegment& segment) {
  LayoutState& s = c.state;
  if (s.markupState >= MarkupState::InTag || s.openElements.empty()) return;
  s.startTagContinues = false;
  const size_t top = s.openElements.size() - 1;
  const std::string_view text(segment.begin, static_cast<size_t>(segment.end - segment.begin));
  const size_t endTag = text.rfind("</");
  bool closes = endsWith(segment, "/>");
  if (!closes && endTag != std::string_view::npos) {
    std::string_view name = text.substr(endTag + 2);
    name = name.substr(0, name.find_first_of(" \t\r\n>"));
    closes = FoldedEqual{}(name, s.openElements.nameAt(top));
  }
  if (!closes) return;
  // The line that ends the tag is still the element's: it is indented
  // before the element closes.
  if (s.atLineStart && s.verbatim == Verbatim::Off) {
    writeIndent(c, c.settings.markupUnit, s.dedentPending ? s.depth - 1 : s.depth, true);
    s.dedentPending = false;
    s.atLineStart = false;
  }
  closeElements(s, top);
}

// Tags of the line-break list begin an output line, and what follows them
// goes to the next one.
const char* applyLineBreaks(FormatContext& c, const MarkupSegment& segment, const char* next) {
  LayoutState& s = c.state;
  if ((c.settings.kindsOf(segment.name) & kBreakTag) == 0) return next;
  if (!s.atLineStart) {
    writeLineBreak(c);
    s.atLineStart = true;
  }
  if (next < c.line.end) {
    s.breakPending = true;
    next = trimSet(c, next);
  }
  return next;
}

// Changes the level by server code: `closes` before the current output
// line's indentation, `opens` after it.
void nestBy(LayoutState& s, const ServerNesting& n) {
  if (!(s.firstLine && s.atLineStart)) {
    s.depth -= n.closes;
    s.serverNest -= n.closes;
  }
  s.depth += n.opens;
  s.serverNest += n.opens;
  if (n.opens > 0 && s.atLineStart) s.dedentPending = true;
}

}  // namespace

const char* applyHtmlElements(FormatContext& c, const MarkupSegment& segment, MarkupState before, const char* next) {
  LayoutState& s = c.state;
  if (s.atLineStart) s.raisedOnLine = false;
  if (segment.name.empty()) {
    if (before >= MarkupState::InTag && s.startTagContinues) finishStartTag(c, segment);
    return next;
  }
  next = applyLineBreaks(c, segment, next);
  if (s.atLineStart) s.raisedOnLine = false;
  if (!isElementName(segment.name)) return next;
  if (segment.closing) {
    applyEndTag(c, segment.name);
  } else {
    applyStartTag(c, segment);
  }
  return next;
}

void applyServerNesting(FormatContext& c, const MarkupSegment& segment) {
  LayoutState& s = c.state;
  if (s.serverBlockOpen) {
    // A block that went on over several lines has ended (markup is laid out
    // again): the braces it left open, or closed, count from the markup after
    // it.
    s.serverBlockOpen = false;
    const int64_t braces = s.serverBraceDepth - s.serverBlockBraces;
    s.depth += braces;
    s.serverNest += braces;
  }
  if (segment.name == "?" && s.markupState == MarkupState::Server) {
    s.serverBlockOpen = true;
    s.serverBlockBraces = s.serverBraceDepth;
    return;
  }
  const std::string_view text(segment.begin, static_cast<size_t>(segment.end - segment.begin));
  if (!segment.name.empty() || text.size() < 4 || text.substr(0, 2) != "<?" || text.substr(text.size() - 2) != "?>") {
    return;
  }
  nestBy(s, serverNestingOf(text.substr(2, text.size() - 4)));
}

}  // namespace tagloom
