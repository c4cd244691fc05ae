// The stack of open elements; see open_elements.h.
#include "format/open_elements.h"

namespace tagloom {

void OpenElements::open(std::string_view name, int64_t levelBefore, bool endOptional) {
  elements_.push_back(Element{std::string(name), levelBefore, endOptional});
  if (!endOptional) ++required_;
  auto found = positions_.find(name);
  if (found == positions_.end()) found = positions_.emplace(std::string(name), std::vector<size_t>{}).first;
  found->second.push_back(elements_.size() - 1);
}

size_t OpenElements::nearest(std::string_view name) const {
  const auto found = positions_.find(name);
  if (found == positions_.end() || found->second.empty()) return npos;
  return found->second.back();
}

int64_t OpenElements::closeFrom(size_t position) {
  const int64_t level = elements_[position].levelBefore;
  while (elements_.size() > position) {
    const auto found = positions_.find(elements_.back().name);
    found->second.pop_back();
    // A name no longer open leaves no entry behind, so the map holds only
    // the names of open elements.
    if (found->second.empty()) positions_.erase(found);
    if (!elements_.back().endOptional) --required_;
    elements_.pop_back();
  }
  return level;
}

}  // namespace tagloom
