// Lays out the inside of a script element or server block by brace level and
// statement keywords, and hands the line back to the markup at its end tag.
#pragma once

#include "driver/formatter_state.h"

namespace tagloom {

// `kind` is MS_SCRIPT or MS_SERVER. Returns the position where it stopped.
const char* emitScriptSegment(FormatterState& state, const char* rest, int32_t kind);

}  // namespace tagloom
