// Plain marker searches within a line, and a memory of the last one, so that
// a scanner whose position only moves forward searches each marker's bytes
// once per line however many segments or tokens the line holds.
#pragma once

#include <string_view>

namespace tagloom {

// The first `marker` in [from, end), or nullptr.
inline const char* findIn(const char* from, const char* end, std::string_view marker) {
  if (from >= end) return nullptr;
  const std::string_view text(from, static_cast<size_t>(end - from));
  const size_t at = text.find(marker);
  return at == std::string_view::npos ? nullptr : from + at;
}

// The next occurrence of one fixed marker. Valid for one line: call reset()
// when a new line starts. An answer found from an earlier position is reused
// for every later position up to it; a position before the last search, or
// past its answer, searches again, so answers are always exact.
class NextMarker {
 public:
  explicit NextMarker(std::string_view marker) : marker_(marker) {}

  void reset() { valid_ = false; }

  const char* find(const char* from, const char* end) {
    if (valid_ && from >= from_ && (found_ == nullptr || from <= found_)) return found_;
    from_ = from;
    found_ = findIn(from, end, marker_);
    valid_ = true;
    return found_;
  }

 private:
  std::string_view marker_;
  const char* from_ = nullptr;
  const char* found_ = nullptr;
  bool valid_ = false;
};

}  // namespace tagloom
