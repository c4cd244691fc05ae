// Passes the lines of a comment through unchanged until its "-->".
#pragma once

#include "driver/formatter_state.h"

namespace tagloom {

const char* scanCommentSegment(FormatterState& state, const char* rest);
const char* emitCommentSegment(FormatterState& state, const char* rest);

}  // namespace tagloom
