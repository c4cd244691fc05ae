// Lays out one input line: trims it and hands the rest, piece by piece, to
// the formatter that the markup state selects.
#pragma once

#include "driver/formatter_state.h"

namespace tagloom {

// [begin, end) is one whole input line, its newline included when it has one.
void processLine(FormatterState& state, const char* begin, const char* end,
                 const ByteMaps& maps = ByteMaps{});

}  // namespace tagloom
