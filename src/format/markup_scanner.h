// Cuts the next markup segment off the rest of the line: a text run, a tag or
// the part of it on this line, a whole element closed on the same line, a
// whole server block, or the opener of a comment or server block. Keeps the
// markup state across lines; writes nothing.
#pragma once

#include <string_view>

#include "format/context.h"

namespace tagloom {

struct MarkupSegment {
  const char* begin = nullptr;  // the segment is [begin, end) of the line
  const char* end = nullptr;
  // The tag's name (a view into the line), "--" for a comment opener, "?" for
  // a server-block opener; empty for text, whole elements and continued tags.
  std::string_view name;
  bool closing = false;  // a tag that begins with "</" on this line
};

// Scans the segment of `line` that starts at `rest` (never the end of the
// line), going on from the markup state `state` and leaving it after the
// segment.
MarkupSegment scanMarkupSegment(LineContext& line, MarkupState& state, const char* rest);

}  // namespace tagloom
