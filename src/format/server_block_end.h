// Where a server block that opens on a line ends on that same line, read as
// PHP reads it: a "?>" inside a string, template literal or block comment
// ends nothing.
#pragma once

#include "format/context.h"

namespace tagloom {

// The "?>" that ends a server block whose code starts at `from`, or nullptr
// when the line holds none: the first "?>" outside strings, template
// literals, heredocs and block comments, as the PHP lexer finds it. A "?>"
// in a "//" or "#" comment ends the block, as it does in PHP. Reads the
// line once, from `from` up to the "?>" found.
const char* findServerBlockEnd(LineContext& line, const char* from);

}  // namespace tagloom
