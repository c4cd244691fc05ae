// The opt-in layouts of markup segments: elements as HTML defines them, with
// a stack of open elements and the end tags HTML implies, and markup nested
// inside the control structures of server code.
#pragma once

#include "format/context.h"
#include "format/markup_scanner.h"

namespace tagloom {

// The level changes and line breaks of `segment` with the "html" indenting
// list; `before` is the markup state before the segment was scanned. Returns
// where the rest of the line starts (after blanks, when a line break is owed).
const char* applyHtmlElements(FormatContext& c, const MarkupSegment& segment, MarkupState before, const char* next);

// The level changes of server code around the markup: a block that ended on
// an earlier line, and `segment` when it is a whole server block.
void applyServerNesting(FormatContext& c, const MarkupSegment& segment);

}  // namespace tagloom
