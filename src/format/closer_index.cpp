// Closer search; see closer_index.h.
//
// A table holds the positions of the line where an opener or a closer of one
// name begins, openers and closers apart. A query at p is answered by the
// first of them at or after p: a closer there is the answer itself; an
// opener there walks to the closer it pairs with, after which the balance
// (openers minus closers met) is back to 0, and the query is answered as one
// just after that closer. So each opener keeps that answer, found once per
// line, and each query is two binary searches.
#include "format/closer_index.h"

#include <algorithm>
#include <cstring>

#include "format/bytes.h"
#include "format/next_marker.h"

namespace tagloom {

namespace {

bool isServerName(std::string_view name) { return !name.empty() && name.front() == '?'; }

bool matchesAt(const char* x, const char* end, std::string_view text) {
  return static_cast<size_t>(end - x) >= text.size() && sameBytes(x, text.data(), text.size());
}

// a followed by b. (Built by appending: GCC 12 warns falsely about the
// operator+ of a string literal and a string.)
std::string joined(std::string_view a, std::string_view b) {
  std::string text;
  text.reserve(a.size() + b.size());
  text.append(a);
  text.append(b);
  return text;
}

// The opener and the closer of an element named `name`.
std::string openerOf(std::string_view name) { return joined("<", name); }
std::string closerOf(std::string_view name) { return isServerName(name) ? "?>" : joined("</", name); }

// Names that begin with a letter are found in the sorted sides.
bool isGrouped(std::string_view name) { return !name.empty() && isLetter(name.front()); }

// Occurrences of `marker` that begin in [from, limit), each search resuming
// two bytes after the previous find.
int64_t countBefore(const char* from, const char* limit, const char* end, std::string_view marker) {
  int64_t count = 0;
  for (const char* x = findIn(from, end, marker); x != nullptr && x < limit; x = findIn(x + 2, end, marker)) {
    ++count;
  }
  return count;
}

void collectAll(std::vector<uint32_t>& into, const char* start, const char* end, std::string_view marker) {
  into.clear();
  for (const char* x = findIn(start, end, marker); x != nullptr; x = findIn(x + 1, end, marker)) {
    into.push_back(static_cast<uint32_t>(x - start));
  }
}

size_t countIn(const std::vector<uint32_t>& sorted, uint32_t from, uint32_t to) {
  auto first = std::lower_bound(sorted.begin(), sorted.end(), from);
  return static_cast<size_t>(std::lower_bound(first, sorted.end(), to) - first);
}

}  // namespace

const char* CloserIndex::findPlain(const char* p, const char* end, std::string_view name) {
  const std::string opener = openerOf(name);
  const std::string closerText = closerOf(name);
  const char* open = findIn(p, end, opener);
  const char* closer = findIn(p, end, closerText);
  while (open != nullptr && closer != nullptr && closer > open) {
    open = findIn(open + 1, end, opener);
    closer = findIn(closer + 1, end, closerText);
  }
  if (closer == nullptr) return nullptr;
  if (!isServerName(name) && countBefore(p, closer, end, "<?") != countBefore(p, closer, end, "?>")) {
    return nullptr;
  }
  return closer;
}

// One walk over the "<" of the rest with the balance of openers minus
// closers met so far: the closer wanted is the first one met while the
// balance is 0 or less. At one position the closer counts before the
// opener, since an opener pairs only with a closer after it.
// The walk gives up at `limit`, leaving `decided` clear, unless that is the
// end of the line.
const char* CloserIndex::walk(const char* p, std::string_view name, const char* limit, bool& decided) const {
  const char* end = end_;
  int64_t balance = 0;
  decided = true;
  for (const char* x = p; x < limit; ++x) {
    x = static_cast<const char*>(std::memchr(x, '<', static_cast<size_t>(limit - x)));
    if (x == nullptr) break;
    if (x + 1 < end && x[1] == '/' && matchesAt(x + 2, end, name)) {
      if (balance <= 0) {
        // Only bytes up to x + 1 can hold a mark that begins before x, and
        // without a "?" there is none.
        if (std::memchr(p, '?', static_cast<size_t>(x - p)) == nullptr) return x;
        return countBefore(p, x, x + 1, "<?") == countBefore(p, x, x + 1, "?>") ? x : nullptr;
      }
      --balance;
    }
    if (matchesAt(x + 1, end, name)) ++balance;
  }
  decided = limit == end;
  return nullptr;
}

const char* CloserIndex::find(const char* p, std::string_view name) {
  const char* end = end_;
  if (p >= end) return nullptr;
  // Offsets are 32-bit: a longer line is searched plainly.
  if (static_cast<uint64_t>(end - start_) >= kNone) return findPlain(p, end, name);
  const bool near = static_cast<size_t>(end - p) <= walkLimit;
  if (isServerName(name)) {
    if (near) return findPlain(p, end, name);
  } else if (tables_.empty() || tables_.find(name) == tables_.end()) {
    // Most closers lie close by: a walk of limited length answers most
    // queries on a long line too, and no table is built for them. A name
    // whose walk once fell short has its table from then on.
    bool decided = false;
    const char* closer = walk(p, name, near ? end : p + walkLimit, decided);
    if (decided) return closer;
  }
  const Table* table = tableFor(name);
  if (table == nullptr) return nullptr;
  // The first opener or closer at or after p: a closer pairs itself, an
  // opener has its answer.
  const auto offset = static_cast<uint32_t>(p - start_);
  const uint32_t* openersEnd = table->openers + table->openerCount;
  const uint32_t* closersEnd = table->closers + table->closerCount;
  const uint32_t* opener = std::lower_bound(table->openers, openersEnd, offset);
  const uint32_t* closerAt = std::lower_bound(table->closers, closersEnd, offset);
  uint32_t k = kNone;
  if (closerAt != closersEnd && (opener == openersEnd || *closerAt < *opener)) {
    k = static_cast<uint32_t>(closerAt - table->closers);
  } else if (opener != openersEnd) {
    k = table->answer[static_cast<size_t>(opener - table->openers)];
  }
  if (k == kNone) return nullptr;
  const char* closer = start_ + table->closers[k];
  if (!isServerName(name) && !serverMarksBalance(p, closer)) return nullptr;
  return closer;
}

namespace {

// The bytes that end a name as the sorted lists see it.
struct KeyEnds {
  bool of[256] = {};
  constexpr KeyEnds() {
    for (unsigned char c : {' ', '\t', '\r', '\n', '>', '<'}) of[c] = true;
  }
};
constexpr KeyEnds kKeyEnds;

// The name at x that runs to a byte of kKeyEnds or to `end`, against
// `name`: negative, 0 or positive as it comes before, equals or follows it
// in byte order. With `prefix`, a name that begins with `name` counts as
// equal.
int compareName(const char* x, const char* end, std::string_view name, bool prefix) {
  for (const char c : name) {
    if (x == end || kKeyEnds.of[static_cast<unsigned char>(*x)]) return -1;
    if (*x != c) return static_cast<unsigned char>(*x) < static_cast<unsigned char>(c) ? -1 : 1;
    ++x;
  }
  return prefix || x == end || kKeyEnds.of[static_cast<unsigned char>(*x)] ? 0 : 1;
}

// The names at a and at b in byte order (a name before every longer name
// that begins with it): negative, 0 or positive.
int nameOrder(const char* a, const char* b, const char* end) {
  for (;; ++a, ++b) {
    const bool aEnds = a == end || kKeyEnds.of[static_cast<unsigned char>(*a)];
    const bool bEnds = b == end || kKeyEnds.of[static_cast<unsigned char>(*b)];
    if (aEnds || bEnds) return static_cast<int>(bEnds) - static_cast<int>(aEnds);
    if (*a != *b) return static_cast<unsigned char>(*a) < static_cast<unsigned char>(*b) ? -1 : 1;
  }
}

}  // namespace

void CloserIndex::buildSide(Side& side) {
  const char* start = start_;
  const char* end = end_;
  const size_t skip = side.skip;
  std::vector<uint32_t>& places = side.places;
  places.clear();
  for (const char* x = findIn(start, end, "<"); x != nullptr; x = findIn(x + 1, end, "<")) {
    const char* name = x + skip;
    if (name >= end || !isLetter(*name) || (skip == 2 && x[1] != '/')) continue;
    places.push_back(static_cast<uint32_t>(x - start));
  }
  sortByName(places, skip);
  side.built = true;
}

// Sorts `places` by name, and by place within a name. A range is spread
// into buckets by the byte of its names at one depth (names that end there
// first), in place, and each bucket is sorted from the next depth on; a
// small range is sorted by comparing its names from its depth. So each byte
// of a name is looked at a bounded number of times, however long the
// beginnings that names share.
void CloserIndex::sortByName(std::vector<uint32_t>& places, size_t skip) const {
  const char* start = start_;
  const char* end = end_;
  struct Range {
    uint32_t* first;
    uint32_t* last;
    size_t depth;
  };
  std::vector<Range> todo{{places.data(), places.data() + places.size(), 0}};
  while (!todo.empty()) {
    const Range r = todo.back();
    todo.pop_back();
    const size_t depth = r.depth;
    if (r.last - r.first < 32) {
      std::sort(r.first, r.last, [=](uint32_t a, uint32_t b) {
        const int order = nameOrder(start + a + skip + depth, start + b + skip + depth, end);
        return order < 0 || (order == 0 && a < b);
      });
      continue;
    }
    // Bucket 0 for a name that ends at this depth, else its byte plus 1.
    auto bucketOf = [=](uint32_t place) -> size_t {
      const char* x = start + place + skip + depth;
      return x == end || kKeyEnds.of[static_cast<unsigned char>(*x)] ? 0 : static_cast<unsigned char>(*x) + size_t{1};
    };
    constexpr size_t kBuckets = 257;
    size_t next[kBuckets] = {};
    size_t stop[kBuckets] = {};
    for (const uint32_t* p = r.first; p != r.last; ++p) ++stop[bucketOf(*p)];
    size_t at = 0;
    for (size_t b = 0; b < kBuckets; ++b) {
      next[b] = at;
      at += stop[b];
      stop[b] = at;
    }
    // Each swap puts one place into its own bucket.
    for (size_t b = 0; b < kBuckets; ++b) {
      while (next[b] < stop[b]) {
        const size_t home = bucketOf(r.first[next[b]]);
        if (home == b) {
          ++next[b];
        } else {
          std::swap(r.first[next[b]], r.first[next[home]++]);
        }
      }
    }
    // The names that end here are one name: its places in ascending order.
    std::sort(r.first, r.first + stop[0]);
    for (size_t b = 1; b < kBuckets; ++b) {
      if (stop[b] - stop[b - 1] > 1) todo.push_back({r.first + stop[b - 1], r.first + stop[b], depth + 1});
    }
  }
}

// The places, ascending, at which `name` begins (`skip` bytes after the
// "<"). A name without a "<" begins every name of the line that it is a
// prefix of: those are one stretch of the side. A name with a "<" is looked
// for where the part before its "<" is a whole name.
CloserIndex::Places CloserIndex::collect(std::vector<uint32_t>& own, const Side& side, std::string_view name) const {
  own.clear();
  const size_t lt = name.find('<');
  const bool whole = lt != std::string_view::npos;
  const std::string_view head = whole ? name.substr(0, lt) : name;
  const char* start = start_;
  const char* end = end_;
  const size_t skip = side.skip;
  auto nameAt = [&](uint32_t place) { return start + place + skip; };
  const auto first = std::partition_point(side.places.begin(), side.places.end(),
                                          [&](uint32_t at) { return compareName(nameAt(at), end, head, false) < 0; });
  const auto last = std::partition_point(first, side.places.end(),
                                         [&](uint32_t at) { return compareName(nameAt(at), end, head, !whole) == 0; });
  if (first == last) return {};
  if (whole) {
    for (auto it = first; it != last; ++it) {
      if (matchesAt(nameAt(*it), end, name)) own.push_back(*it);
    }
    return Places{own.data(), own.size()};
  }
  // One name: its places are in order already.
  if (nameOrder(nameAt(*first), nameAt(*(last - 1)), end) == 0) {
    return Places{&*first, static_cast<size_t>(last - first)};
  }
  // The places of several names are gathered and sorted once: merged one
  // name after another, a name that begins many others ("n1" of "n10" to
  // "n1999999") cost the square of their number.
  own.assign(first, last);
  std::sort(own.begin(), own.end());
  return Places{own.data(), own.size()};
}

// The closers of `name`, ascending: grouped names from the sorted side,
// the others ("--", "?" and the empty name of a continued tag) searched
// for over the whole line.
CloserIndex::Places CloserIndex::closersOf(std::vector<uint32_t>& own, std::string_view name) {
  if (!isGrouped(name)) {
    collectAll(own, start_, end_, closerOf(name));
    return Places{own.data(), own.size()};
  }
  if (!closers_.built) buildSide(closers_);
  return collect(own, closers_, name);
}

// The openers of `name`, ascending. An offset can hold both an opener and a
// closer (with an empty name "</" is also "<"): it is one closer, which
// leaves the balance as it was, so such openers are left out. That happens
// only when the opener begins the closer, and then at every closer.
CloserIndex::Places CloserIndex::openersOf(std::vector<uint32_t>& own, std::string_view name, Places closers) {
  if (isGrouped(name)) {
    if (!openers_.built) buildSide(openers_);
    return collect(own, openers_, name);
  }
  collectAll(own, start_, end_, openerOf(name));
  size_t kept = 0;
  size_t j = 0;
  for (uint32_t at : own) {
    while (j < closers.count && closers.at[j] < at) ++j;
    if (j == closers.count || closers.at[j] != at) own[kept++] = at;
  }
  own.resize(kept);
  return Places{own.data(), own.size()};
}

// Each opener with the index of the closer that pairs with it, or kNone,
// by a stack of waiting openers threaded through `answer` (each holds the
// one below it).
void CloserIndex::pairOpeners(Table& table) {
  const uint32_t* o = table.openers;
  const uint32_t* c = table.closers;
  const size_t nO = table.openerCount;
  const size_t nC = table.closerCount;
  std::vector<uint32_t>& answer = table.answer;
  uint32_t top = kNone;
  size_t i = 0;
  for (size_t j = 0; j < nC; ++j) {
    for (; i < nO && o[i] < c[j]; ++i) {
      answer[i] = top;
      top = static_cast<uint32_t>(i);
    }
    if (top != kNone) {
      const uint32_t below = answer[top];
      answer[top] = static_cast<uint32_t>(j);
      top = below;
    }
  }
  while (top != kNone) {
    const uint32_t below = answer[top];
    answer[top] = kNone;
    top = below;
  }
}

// From the right, each pair becomes the answer of a query just before its
// opener. A query just before opener k walks to its pair m, where the
// balance is back where it began: the next closer answers if it comes
// before the next opener, else that opener's answer does. The openers
// between k and its pair are as many as the closers between them, which
// all pair inside.
void CloserIndex::answersFromPairs(Table& table) {
  const uint32_t* o = table.openers;
  const uint32_t* c = table.closers;
  const size_t nO = table.openerCount;
  const size_t nC = table.closerCount;
  std::vector<uint32_t>& answer = table.answer;
  size_t firstAfter = nC;  // the first closer after o[k]
  for (size_t k = nO; k-- > 0;) {
    while (firstAfter > 0 && c[firstAfter - 1] > o[k]) --firstAfter;
    const uint32_t m = answer[k];
    if (m == kNone) continue;
    const size_t next = k + 1 + (m - firstAfter);
    if (m + 1 < nC && (next >= nO || c[m + 1] < o[next])) {
      answer[k] = m + 1;
    } else {
      answer[k] = next < nO ? answer[next] : kNone;
    }
  }
}

// A table whose name begins other names of the line ("b" of "br" and
// "body") gathers their places into lists of its own: four bytes a place,
// and an answer of four bytes an opener. Such a table is kept from the
// second query of its name on; the first builds it, answers and lets it go.
// Kept from the first, the tables of names that begin many others but are
// each asked for once ("q" of "qq", "qqq", ... each opened once) held the
// places of every longer name again, 7 to 8 times the line in all. Built at
// most twice, every table still costs the line linear time.
const CloserIndex::Table* CloserIndex::tableFor(std::string_view name) {
  auto found = tables_.find(name);
  if (found != tables_.end()) return found->second.closerCount == 0 ? nullptr : &found->second;

  // A name without closers on the line needs no table: nothing can pair.
  // Names searched for over the whole line keep theirs even when empty.
  Table& table = scratch_;
  const Places closers = closersOf(table.ownClosers, name);
  if (closers.count == 0) {
    if (!isGrouped(name)) tables_[name];
    return nullptr;
  }
  const Places openers = openersOf(table.ownOpeners, name, closers);
  table.openers = openers.at;
  table.openerCount = openers.count;
  table.closers = closers.at;
  table.closerCount = closers.count;
  table.answer.assign(openers.count, kNone);
  // When the opener begins the closer, no closer ever pairs with an opener.
  if (isGrouped(name) || !closerOf(name).starts_with(openerOf(name))) {
    pairOpeners(table);
    answersFromPairs(table);
  }
  const bool ownsPlaces = !table.ownOpeners.empty() || !table.ownClosers.empty();
  if (isGrouped(name) && ownsPlaces && askedOnce_.insert(name).second) return &table;
  // Moved, the lists keep their storage: the views of them stay valid.
  Table& kept = tables_[name];
  kept = std::move(table);
  return &kept;
}

void CloserIndex::buildServerMarks() {
  collectAll(serverOpens_, start_, end_, "<?");
  collectAll(serverCloses_, start_, end_, "?>");
  serverMarksBuilt_ = true;
}

bool CloserIndex::serverMarksBalance(const char* p, const char* closer) {
  if (!serverMarksBuilt_) buildServerMarks();
  const auto from = static_cast<uint32_t>(p - start_);
  const auto to = static_cast<uint32_t>(closer - start_);
  return countIn(serverOpens_, from, to) == countIn(serverCloses_, from, to);
}

}  // namespace tagloom
