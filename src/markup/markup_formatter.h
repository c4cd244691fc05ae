// Lays out one markup segment: level changes of indenting tags, line breaks
// around listed tags, verbatim elements, and the switch into comments,
// scripts and server blocks.
#pragma once

#include "driver/formatter_state.h"

namespace tagloom {

// Writes the segment that starts at `rest` (never at the end of the line) and
// returns the position after it.
const char* emitMarkupSegment(FormatterState& state, const char* rest);

}  // namespace tagloom
