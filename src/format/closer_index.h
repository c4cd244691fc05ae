// Finding the closer that pairs with an element opened just before a
// position of the line: "</name" for a tag, "?>" for a server block. The
// k-th opener ("<name") after the position pairs with the k-th closer; the
// answer is the first closer at which that pairing breaks, and only when as
// many "<?" as "?>" lie before it. All matches are case-sensitive prefixes:
// the opener of "b" also matches "<br" and "<body".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tagloom {

class CloserIndex {
 public:
  // Rests up to this long are walked directly; longer ones are answered
  // from tables built once per line, so that a long line holding many
  // elements stays linear. Tests set it to 0 or to the maximum.
  size_t walkLimit = 1024;

  // Forgets the tables of the previous line; [start, end) is the new line.
  void reset(const char* start, const char* end) {
    start_ = start;
    end_ = end;
    if (!tables_.empty()) tables_.clear();
    keysBuilt_ = false;
    serverMarksBuilt_ = false;
  }

  // The pairing closer in [p, end) for an element named `name`, or nullptr.
  const char* find(const char* p, std::string_view name);

  // The same answer by plain searches; the reference of the other ways.
  static const char* findPlain(const char* p, const char* end, std::string_view name);

 private:
  // Openers and closers of one name over the whole line, in order, and for
  // each the index of the closer that a query just before it pairs with.
  struct Table {
    std::vector<uint32_t> at;      // offsets from the line start
    std::vector<uint32_t> answer;  // index into `at`, or kNone
  };
  static constexpr uint32_t kNone = UINT32_MAX;

  const char* walk(const char* p, std::string_view name) const;
  Table& tableFor(std::string_view name);
  void buildKeys();
  // A "<" (or "</") at `at` whose name, read `skip` bytes further on, is
  // `length` bytes long.
  struct Key {
    uint32_t at;
    uint32_t length;
  };
  std::string_view keyText(const Key& key, size_t skip) const {
    return std::string_view(start_ + key.at + skip, key.length);
  }
  void collect(std::vector<uint32_t>& into, const std::vector<Key>& sorted, size_t skip,
               std::string_view name) const;
  void buildServerMarks();
  bool serverMarksBalance(const char* p, const char* closer);

  const char* start_ = nullptr;
  const char* end_ = nullptr;
  std::unordered_map<std::string, Table> tables_;
  // Offsets of every "<" followed by a letter, and of every "</" followed by
  // one, sorted by the name after them (up to a blank, ">" or "<"): the
  // openers or closers of a name are then one stretch of each list.
  bool keysBuilt_ = false;
  std::vector<Key> openerKeys_;
  std::vector<Key> closerKeys_;
  // Offsets of every "<?" and every "?>", ascending.
  bool serverMarksBuilt_ = false;
  std::vector<uint32_t> serverOpens_;
  std::vector<uint32_t> serverCloses_;
};

}  // namespace tagloom
