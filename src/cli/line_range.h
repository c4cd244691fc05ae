// Re-laying only some lines of a whole text (--lines), as an editor asks for
// a selection of the buffer it sends whole: the lines before the range are
// read for the state they leave, and every line outside it is written as read.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "format/formatter.h"
#include "io/writer.h"

namespace tagloom {

// Lines `from` to `to`, counted from 1, both included.
struct LineRange {
  uint64_t from = 1;
  uint64_t to = 1;
};

// "FROM-TO", such as 10-20, with 1 <= FROM <= TO; nothing for anything else.
std::optional<LineRange> parseLineRange(std::string_view text);

// Like formatStream, but writes the lines outside `range` as they were read.
StreamResult formatStreamLines(const Settings& settings, int fd, Writer& out, LineRange range);

}  // namespace tagloom
