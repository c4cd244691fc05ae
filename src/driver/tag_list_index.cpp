// Tag-list items in a hash table; see tag_list_index.h.
#include "driver/tag_list_index.h"

#include <cstring>

namespace tagloom {

namespace {

// 64-bit FNV-1a, stepped in both `hashOf` and `lookup`: the two must agree byte for byte, or
// stored items are not found.
constexpr uint64_t kHashStart = 14695981039346656037ull;
constexpr uint64_t kHashStep = 1099511628211ull;

// A to Z folded to lower case, every other byte kept, by one table lookup.
struct FoldTable {
  char to[256] = {};
  constexpr FoldTable() {
    for (int c = 0; c < 256; ++c) {
      to[c] = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
  }
};
constexpr FoldTable kFold;

// Without the cast, a byte above 127 would be a negative index where char is signed.
char foldCase(char c) { return kFold.to[static_cast<unsigned char>(c)]; }

}  // namespace

// Hashes the item unfolded, while `lookup` folds the name, so an item holding a capital never
// matches, just as in the substring search.
uint64_t TagListIndex::hashOf(const char* item, size_t length) const {
  uint64_t h = kHashStart;
  for (size_t i = 0; i < length; ++i) h = (h ^ static_cast<unsigned char>(item[i])) * kHashStep;
  return h;
}

void TagListIndex::build(std::string_view indentTags, std::string_view breakTags,
                         std::string_view verbatimTags) {
  text_.clear();
  text_.append(indentTags).append(breakTags).append(verbatimTags);
  // At most one item per comma; at least twice as many slots keeps probes short.
  size_t items = 0;
  for (char c : text_) items += c == ',' ? 1 : 0;
  size_t size = 16;
  while (size < 2 * items) size *= 2;
  // With 20 commas, size doubles from 16 to 64. At least half the slots stay empty, which is what
  // ends every probe.
  slots_.assign(size, Slot{});
  ready_ = false;
  // Offsets are 32-bit; lists of 4 GiB are left to the substring search.
  if (text_.size() >= UINT32_MAX) return;
  // The views must point into `text_`, since `add` derives offsets from its start.
  add(std::string_view(text_).substr(0, indentTags.size()), IN_INDENT_TAGS);
  add(std::string_view(text_).substr(indentTags.size(), breakTags.size()), IN_BREAK_TAGS);
  add(std::string_view(text_).substr(indentTags.size() + breakTags.size()), IN_VERBATIM_TAGS);
  ready_ = true;
  scriptLists_ = lookup("script");
  serverLists_ = lookup("?");
}

// Takes only texts between two commas: ",a,,b," yields "a" and "b". The empty one is skipped
// because length 0 marks a free slot.
void TagListIndex::add(std::string_view list, unsigned bit) {
  const size_t base = static_cast<size_t>(list.data() - text_.data());
  size_t comma = list.find(',');
  while (comma != std::string_view::npos) {
    size_t next = list.find(',', comma + 1);
    if (next == std::string_view::npos) break;
    if (next > comma + 1) {
      insert(static_cast<uint32_t>(base + comma + 1), static_cast<uint32_t>(next - comma - 1), bit);
    }
    comma = next;
  }
}

// An item met again, in the same list or another, keeps its one slot and gains the list's bit.
void TagListIndex::insert(uint32_t offset, uint32_t length, unsigned bit) {
  const char* item = text_.data() + offset;
  const size_t mask = slots_.size() - 1;
  for (size_t i = hashOf(item, length) & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.length == 0) {
      slot = Slot{offset, length, bit};
      return;
    }
    if (slot.length == length && std::memcmp(text_.data() + slot.offset, item, length) == 0) {
      slot.lists |= bit;
      return;
    }
  }
}

int TagListIndex::lookup(std::string_view name) const {
  if (name.empty() || name.front() == ',') return 0;
  uint64_t h = kHashStart;
  for (char c : name) {
    // In ",a,b," the substring search would find "a,b", which spans two items, so the caller must
    // search instead.
    if (c == ',') return -1;
    h = (h ^ static_cast<unsigned char>(foldCase(c))) * kHashStep;
  }
  const size_t mask = slots_.size() - 1;
  for (size_t i = h & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    // Slots are never freed singly, so `insert` would have used this one: the name is in no list.
    if (slot.length == 0) return 0;
    if (slot.length != name.size()) continue;
    const char* item = text_.data() + slot.offset;
    size_t k = 0;
    while (k < name.size() && item[k] == foldCase(name[k])) ++k;
    if (k == name.size()) return static_cast<int>(slot.lists);
  }
}

}  // namespace tagloom
