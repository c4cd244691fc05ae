// Lays out the inside of a script element or server block by brace level and
// statement keywords, and hands the line back to the markup at its end tag.
// Literals are written as read: a line that begins or ends inside one keeps
// its own bytes, and no line break is put into one.
#pragma once

#include "format/context.h"

namespace tagloom {

// Writes code from `rest` up to the block's end tag (through it) or the end
// of the line; returns the position where it stopped.
const char* emitScriptSegment(FormatContext& c, const char* rest, CodeBlock block);

// The content of a script element that holds data (its type is not
// JavaScript), from `rest` up to its end tag (through it) or the end of the
// line: written as read, with the blanks in front of a line it begins, and
// no line break put into it. A line that begins with the end tag is indented
// as the end tag of code is. Returns the position where it stopped.
const char* emitKeptScriptSegment(FormatContext& c, const char* rest);

// A line made only of blanks (or empty) inside a literal of a script or
// server block is part of the literal: writes it as read. Does nothing
// anywhere else.
void keepBlankLineInsideLiteral(FormatContext& c);

}  // namespace tagloom
