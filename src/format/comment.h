// Passes a comment through unchanged: each of its lines keeps the input's own
// leading blanks. The comment ends at the first "-->" met while no server
// block written inside it is open.
#pragma once

#include "format/context.h"

namespace tagloom {

// Writes the comment's text from `rest` (never the end of the line) up to
// its end or the end of the line; returns the position after it.
const char* emitCommentSegment(FormatContext& c, const char* rest);

}  // namespace tagloom
