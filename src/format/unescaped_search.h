// The next occurrence of a marker whose first byte is not escaped,
// remembered for one line.
#pragma once

#include <string_view>

#include "format/next_marker.h"

namespace tagloom {

// Whether a byte is escaped depends only on the backslashes right before
// it, not on where a search starts: the answer found from an earlier
// position serves every later position up to it. A line of escaped markers
// ("\{$" repeated) is so walked once, not once for every string that asks.
// Call reset() when a new line starts.
class NextUnescaped {
 public:
  explicit NextUnescaped(std::string_view marker) : marker_(marker) {}

  void reset() { valid_ = false; }

  const char* find(const char* lineStart, const char* from, const char* end) {
    if (valid_ && from >= from_ && (found_ == nullptr || from <= found_)) return found_;
    from_ = from;
    valid_ = true;
    found_ = findIn(from, end, marker_);
    while (found_ != nullptr && isEscaped(lineStart, found_)) found_ = findIn(found_ + 1, end, marker_);
    return found_;
  }

 private:
  std::string_view marker_;
  const char* from_ = nullptr;
  const char* found_ = nullptr;
  bool valid_ = false;
};

}  // namespace tagloom
