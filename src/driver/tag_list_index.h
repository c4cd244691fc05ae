// Which of the three tag lists name a tag, answered by one hash lookup per tag
// instead of a substring search of every list: the lists are cut into their
// items once, when the arguments are applied.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tagloom {

// Bits of a lookup answer, one per list.
inline constexpr unsigned IN_INDENT_TAGS = 1;
inline constexpr unsigned IN_BREAK_TAGS = 2;
inline constexpr unsigned IN_VERBATIM_TAGS = 4;

// ",name," occurs in a comma-bracketed list exactly when `name` is one of the
// list's items (the texts between two neighbouring commas), as long as the
// name holds no comma itself. Names that do are left to the substring search.
class TagListIndex {
 public:
  // Indexes the three lists; the index keeps its own copy of them.
  void build(std::string_view indentTags, std::string_view breakTags, std::string_view verbatimTags);

  bool ready() const { return ready_; }

  // The IN_* bits of the lists that hold `name` folded to lower case (A to Z
  // only), or -1 when the name holds a comma and the index cannot tell. An
  // empty name, or one that begins with ",", is in no list.
  int lookup(std::string_view name) const;

  // lookup("script") and lookup("?"), answered once when the index is built:
  // the script formatter asks for them on every line of a script.
  int scriptLists() const { return scriptLists_; }
  int serverLists() const { return serverLists_; }

 private:
  struct Slot {
    uint32_t offset = 0;  // the item is text_[offset, offset + length)
    uint32_t length = 0;  // 0: an empty slot
    unsigned lists = 0;
  };

  void add(std::string_view list, unsigned bit);
  void insert(uint32_t offset, uint32_t length, unsigned bit);
  uint64_t hashOf(const char* item, size_t length) const;

  std::string text_;         // the three lists, one after the other
  std::vector<Slot> slots_;  // open addressing; the size is a power of two
  bool ready_ = false;
  int scriptLists_ = 0;
  int serverLists_ = 0;
};

}  // namespace tagloom
