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
  // Rests up to this long are walked directly; on longer ones a walk of
  // this length answers when the closer lies within it, and otherwise
  // tables built once per line answer, so that a long line holding many
  // elements stays linear. Tests set it to 0 or to the maximum.
  size_t walkLimit = 512;

  // Forgets the tables of the previous line; [start, end) is the new line.
  void reset(const char* start, const char* end) {
    start_ = start;
    end_ = end;
    if (!tables_.empty()) tables_.clear();
    names_.clear();
    slots_.clear();
    byName_.clear();
    openers_.built = false;
    closers_.built = false;
    serverMarksBuilt_ = false;
  }

  // The pairing closer in [p, end) for an element named `name`, or nullptr.
  const char* find(const char* p, std::string_view name);

  // The same answer by plain searches; the reference of the other ways.
  static const char* findPlain(const char* p, const char* end, std::string_view name);

 private:
  // The openers and the closers of one name over the whole line, each
  // ascending, and for each opener the closer that a query just before it
  // pairs with. The places are a view of the name groups' own list when
  // the name is one group of it (the common case), else a list of the
  // table's own: the table adds four bytes an opener to what the groups
  // hold.
  struct Table {
    const uint32_t* openers = nullptr;
    size_t openerCount = 0;
    const uint32_t* closers = nullptr;
    size_t closerCount = 0;
    std::vector<uint32_t> ownOpeners;
    std::vector<uint32_t> ownClosers;
    std::vector<uint32_t> answer;  // index into closers, or kNone
  };
  static constexpr uint32_t kNone = UINT32_MAX;

  // The names of the line's tags, each once: what follows a "<" or "</"
  // when it begins with a letter, up to a blank, ">" or "<", found by
  // hashing. For each kind of place ("<" skip 1, "</" skip 2), a side holds
  // the places grouped by name, ascending within a group; group k of a side
  // is places[bounds[k], bounds[k + 1]). A side is built when first needed,
  // the closers first: a name without closers needs no openers. Both sides
  // share the names, so a name costs its hash slots and its place in byte
  // order once. The cost stays linear whatever the names are.
  struct Side {
    size_t skip = 1;
    bool built = false;
    std::vector<uint32_t> bounds;
    std::vector<uint32_t> places;
  };
  std::string_view nameText(uint32_t k) const;

  const char* walk(const char* p, std::string_view name, const char* limit, bool& decided) const;
  uint32_t nameId(const char* at, uint32_t length, bool add);
  void buildSide(Side& side);
  // The places of `name` on `side`, ascending: a view of the side's list,
  // or of `own` when they had to be gathered.
  struct Places {
    const uint32_t* at = nullptr;
    size_t count = 0;
  };
  Places collect(std::vector<uint32_t>& own, const Side& side, std::string_view name);
  // The table of `name`, or nullptr when the line holds no closer of it.
  const Table* tableFor(std::string_view name);
  void buildServerMarks();
  bool serverMarksBalance(const char* p, const char* closer);

  const char* start_ = nullptr;
  const char* end_ = nullptr;
  // Keyed by views of names that live as long as the line.
  std::unordered_map<std::string_view, Table> tables_;
  std::vector<uint32_t> names_;   // where each name begins
  std::vector<uint32_t> slots_;   // hash slots: index into names_ plus 1, or 0 when free
  std::vector<uint32_t> byName_;  // indices into names_ in byte order of the names, made when first needed
  Side openers_{1, false, {}, {}};
  Side closers_{2, false, {}, {}};
  // Offsets of every "<?" and every "?>", ascending.
  bool serverMarksBuilt_ = false;
  std::vector<uint32_t> serverOpens_;
  std::vector<uint32_t> serverCloses_;
};

}  // namespace tagloom
