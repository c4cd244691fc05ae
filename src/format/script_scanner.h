// Cuts the inside of a script element or server block into tokens: blank
// runs, word runs, operator runs, braces, ";" (with a comment that follows
// it), strings, template literals, regular expressions, heredocs,
// parenthesis groups and comments. Literals, groups and block comments may
// continue over line ends; the token state carries them.
#pragma once

#include "format/context.h"

namespace tagloom {

// Reads the token that starts at p (p < line end) and returns the position
// after it: the token is [p, returned). Sets the token state to what the
// token was, or to the unfinished literal, group or comment it ends in, and
// keeps parenDepth for a group. Sets line.tokenLiteralFrom to where the
// token's part inside a literal or block comment begins. When the token
// state describes a finished token, nothing is read and p is returned.
const char* scanScriptToken(FormatContext& c, const char* p);

// Whether `tokenState` is inside a string, template literal, heredoc or
// regular expression (also within a parenthesis group) that the next byte
// read continues.
bool insideLiteral(TokenState tokenState);

}  // namespace tagloom
