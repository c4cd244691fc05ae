// Finding the closer that pairs with an element opened just before a
// position of the line: "</name" for a tag, "?>" for a server block. The
// k-th opener ("<name") after the position pairs with the k-th closer; the
// answer is the first closer at which that pairing breaks, and only when as
// many "<?" as "?>" lie before it. All matches are case-sensitive prefixes:
// the opener of "b" also matches "<br" and "<body".
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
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
    if (!askedOnce_.empty()) askedOnce_.clear();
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
  // pairs with. The places are a view of a side's list when the name is
  // one name there (the common case), else a list of the table's own: the
  // table adds four bytes an opener to what the sides hold.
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

  // The places of the line's tags of one kind ("<" skip 1, "</" skip 2)
  // whose name begins with a letter, sorted by name (what follows the "<"
  // or "</" up to a blank, ">", "<" or the line's end, in byte order) and
  // by place within a name. The places of one name are one stretch, and so
  // are those of all names that begin with the same bytes. Sorted by
  // comparing the names themselves, the grouping costs the same whatever
  // names a page holds: no input can make two names collide. A side is
  // built when first needed, the closers first: a name without closers
  // needs no openers.
  struct Side {
    size_t skip = 1;
    bool built = false;
    std::vector<uint32_t> places;
  };

  const char* walk(const char* p, std::string_view name, const char* limit, bool& decided) const;
  void buildSide(Side& side);
  void sortByName(std::vector<uint32_t>& places, size_t skip) const;
  // The places of `name` on `side`, ascending: a view of the side's list,
  // or of `own` when they had to be gathered.
  struct Places {
    const uint32_t* at = nullptr;
    size_t count = 0;
  };
  Places collect(std::vector<uint32_t>& own, const Side& side, std::string_view name) const;
  Places closersOf(std::vector<uint32_t>& own, std::string_view name);
  Places openersOf(std::vector<uint32_t>& own, std::string_view name, Places closers);
  static void pairOpeners(Table& table);
  static void answersFromPairs(Table& table);
  // The table of `name`, or nullptr when the line holds no closer of it.
  const Table* tableFor(std::string_view name);
  void buildServerMarks();
  bool serverMarksBalance(const char* p, const char* closer);

  const char* start_ = nullptr;
  const char* end_ = nullptr;
  // Keyed by views of names that live as long as the line. Ordered by
  // comparing the names, like the sides: a lookup costs the same whatever
  // names a page holds.
  std::map<std::string_view, Table, std::less<>> tables_;
  // The table of a query whose table is not kept, and the names of several
  // places asked for once (see tableFor).
  Table scratch_;
  std::set<std::string_view, std::less<>> askedOnce_;
  Side openers_{1, false, {}};
  Side closers_{2, false, {}};
  // Offsets of every "<?" and every "?>", ascending.
  bool serverMarksBuilt_ = false;
  std::vector<uint32_t> serverOpens_;
  std::vector<uint32_t> serverCloses_;
};

}  // namespace tagloom
