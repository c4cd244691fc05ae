// Cuts the inside of a script element or server block into tokens: blank
// runs, word runs, operator runs, braces, ";" (with a comment that follows
// it), strings, parenthesis groups and comments. Strings, groups and block
// comments may continue over line ends; tokenState carries them.
#pragma once

#include "driver/formatter_state.h"

namespace tagloom {

// Reads the token that starts at p (p < state.lineEnd) and returns the
// position after it: the token is [p, returned). Sets state.tokenState to
// what the token was or to the unfinished string, group or comment it ends
// in, and keeps state.parenDepth for a group. When tokenState holds a value
// that describes a finished token, nothing is read and p is returned.
const char* scanScriptToken(FormatterState& state, const char* p);

}  // namespace tagloom
