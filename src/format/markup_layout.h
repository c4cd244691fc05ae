// Lays out one markup segment: the tag lists open and close levels and put
// tags on lines of their own, verbatim elements keep the input's blanks, and
// script and server-block openers end their output line.
#pragma once

#include "format/context.h"

namespace tagloom {

// Writes the segment that starts at `rest`; returns the position after it.
const char* emitMarkupSegment(FormatContext& c, const char* rest);

}  // namespace tagloom
