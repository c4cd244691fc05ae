// The elements open at the current position of the HTML layout, innermost
// last, each with the markup level to return to when it closes. Every name
// keeps the positions where it is open, so finding the nearest open element
// of a name costs the same whatever the depth: a page costs time linear in
// its number of tags, and memory linear in the elements left open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "format/settings.h"

namespace tagloom {

class OpenElements {
 public:
  static constexpr size_t npos = static_cast<size_t>(-1);

  // Opens an element; `levelBefore` is the level its end tag returns to.
  // `endOptional`: an element whose end tag may be left out.
  void open(std::string_view name, int64_t levelBefore, bool endOptional);

  // The position of the innermost open element named `name` (letter case
  // aside), or npos.
  size_t nearest(std::string_view name) const;

  // Closes the element at `position` and everything inside it; returns the
  // level to return to.
  int64_t closeFrom(size_t position);

  size_t size() const { return elements_.size(); }
  bool empty() const { return elements_.empty(); }
  // Whether every open element is one whose end tag may be left out.
  bool allEndsOptional() const { return required_ == 0; }
  std::string_view nameAt(size_t position) const { return elements_[position].name; }

 private:
  struct Element {
    std::string name;
    int64_t levelBefore;
    bool endOptional;
  };
  std::vector<Element> elements_;
  std::unordered_map<std::string, std::vector<size_t>, FoldedHash, FoldedEqual> positions_;
  size_t required_ = 0;  // open elements whose end tag is required
};

}  // namespace tagloom
