// Cuts the next markup segment off the rest of the line: a text run, a tag or
// the part of it on this line, a whole element closed on the same line, a
// whole server block, or the opener of a comment or server block. Keeps
// markupState across lines; writes nothing.
#pragma once

#include <string_view>

#include "driver/formatter_state.h"

namespace tagloom {

struct MarkupSegment {
  const char* begin = nullptr;  // the segment is [begin, end) of the line
  const char* end = nullptr;
  // The tag's name (a view into the line), "--" for a comment opener, "?" for
  // a server-block opener; empty for text, whole elements and continued tags.
  std::string_view name;
  // Set only for a tag that begins with "</" on this line. Clear it before
  // the call: the scanner never clears it.
  bool closing = false;
};

// Scans the segment that starts at `rest` (never the end of the line) and
// returns the position after it.
const char* scanMarkupSegment(FormatterState& state, const char* rest, MarkupSegment& segment);

// Reads the name of a tag from the character after its "<"; returns whether
// the tag begins with "</". The name runs to a blank or ">" and keeps any "/".
bool readTagName(FormatterState& state, const char* p, std::string_view& name);

// The closer that pairs with an element of `name` opened before `p`, or
// nullptr. Openers are "<name"; closers are "</name", or "?>" for a name that
// begins with "?". The searches are case-sensitive substring searches.
const char* findCloser(FormatterState& state, const char* p, std::string_view name);

}  // namespace tagloom
