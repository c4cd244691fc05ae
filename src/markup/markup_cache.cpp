// Per-line closer tables; see markup_cache.h.
//
// A table for one name lists the positions of the line where an opener or a
// closer of that name begins. With b the balance (openers minus closers)
// counted from the start of the table up to an entry, the closer that pairs
// with a query at p is the first closer at or after p whose balance equals
// the balance at p: until then every closer is matched by an earlier opener,
// and the balance only ever moves one step at a time. One pass from the
// right gives that answer for every entry, so each query is a binary search.
#include "markup/markup_cache.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tagloom {

namespace {

bool matchesAt(const char* x, const char* end, std::string_view text) {
  return static_cast<size_t>(end - x) >= text.size() &&
         (text.empty() || std::memcmp(x, text.data(), text.size()) == 0);
}

// matchesAt for the short names of tags: a byte loop costs less than a call
// to memcmp.
inline bool nameAt(const char* x, const char* end, std::string_view name) {
  if (static_cast<size_t>(end - x) < name.size()) return false;
  for (char c : name) {
    if (*x++ != c) return false;
  }
  return true;
}

bool isServerName(std::string_view name) { return !name.empty() && name.front() == '?'; }

// Calls visit(x), in order, for every "<" in [from, end) that may begin an
// opener or a closer of a name whose first byte is `first`: those followed
// by it, or by another byte and then it, and any "<" among the last two
// bytes. Stops at the first visit that returns true, and returns whether one
// did. Sixteen positions are tested at a time, so the "<" of other tags are
// passed over without a visit each.
template <class Visit>
inline bool forEachCandidate(const char* from, const char* end, char first, Visit visit) {
  const char* q = from;
#if defined(__SSE2__)
  if (end - from >= 18) {
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i wanted = _mm_set1_epi8(first);
    // Bit k: a candidate at at[k]. Reads at[0] to at[17].
    auto candidates = [&](const char* at) {
      const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
      const __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 2));
      const __m128i next = _mm_or_si128(_mm_cmpeq_epi8(v1, wanted), _mm_cmpeq_epi8(v2, wanted));
      return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(v0, lt), next)));
    };
    for (; end - q >= 18; q += 16) {
      for (unsigned m = candidates(q); m != 0; m &= m - 1) {
        if (visit(q + __builtin_ctz(m))) return true;
      }
    }
    // Fewer than 18 bytes are left: one more window, which ends two bytes
    // before the end, with its positions before q masked off.
    const char* window = end - 18;
    for (unsigned m = candidates(window) & (~0u << (q - window)); m != 0; m &= m - 1) {
      if (visit(window + __builtin_ctz(m))) return true;
    }
    q = end - 2;  // the loop left at least two bytes
  }
#endif
  for (; q < end; ++q) {
    if (*q == '<' && visit(q)) return true;
  }
  return false;
}

bool openerAt(const char* x, const char* end, std::string_view name) {
  return *x == '<' && matchesAt(x + 1, end, name);
}

bool closerAt(const char* x, const char* end, std::string_view name) {
  if (isServerName(name)) return matchesAt(x, end, "?>");
  return *x == '<' && x + 1 < end && x[1] == '/' && matchesAt(x + 2, end, name);
}

const char* nextLessByte(const char* from, const char* end) {
  return findByte(from, end, '<');
}

const char* nextOpener(const char* from, const char* end, std::string_view name) {
  for (const char* x = nextLessByte(from, end); x != nullptr; x = nextLessByte(x + 1, end)) {
    if (openerAt(x, end, name)) return x;
  }
  return nullptr;
}

const char* nextCloser(const char* from, const char* end, std::string_view name) {
  if (isServerName(name)) return findIn(from, end, "?>");
  for (const char* x = nextLessByte(from, end); x != nullptr; x = nextLessByte(x + 1, end)) {
    if (closerAt(x, end, name)) return x;
  }
  return nullptr;
}

// Occurrences of `marker` beginning in [from, limit), each search resuming
// two characters after the previous find.
int64_t countBefore(const char* from, const char* limit, const char* end, std::string_view marker) {
  int64_t count = 0;
  for (const char* x = findIn(from, end, marker); x != nullptr && x < limit;
       x = findIn(x + 2, end, marker)) {
    ++count;
  }
  return count;
}

// Whether as many "<?" as "?>" begin in [from, limit). Only bytes up to
// limit + 1 can hold a mark that begins before limit.
bool serverMarksBalanceIn(const char* from, const char* limit, const char* end) {
  const char* searchEnd = limit < end ? limit + 1 : end;
  return countBefore(from, limit, searchEnd, "<?") == countBefore(from, limit, searchEnd, "?>");
}

// Offsets from `base` of every occurrence of `marker` in [base, end),
// overlapping ones included.
template <class Vector>
void collect(Vector& into, const char* base, const char* end, std::string_view marker) {
  into.clear();
  for (const char* x = findIn(base, end, marker); x != nullptr; x = findIn(x + 1, end, marker)) {
    into.push_back(static_cast<uint32_t>(x - base));
  }
}

template <class Vector>
size_t countFrom(const Vector& sorted, uint32_t from, uint32_t to) {
  auto first = std::lower_bound(sorted.begin(), sorted.end(), from);
  auto last = std::lower_bound(first, sorted.end(), to);
  return static_cast<size_t>(last - first);
}

}  // namespace

const char* CloserIndex::findPlain(const char* p, const char* end, std::string_view name) {
  const char* opener = nextOpener(p, end, name);
  const char* closer = nextCloser(p, end, name);
  while (opener != nullptr && closer != nullptr && closer > opener) {
    opener = nextOpener(opener + 1, end, name);
    closer = nextCloser(closer + 1, end, name);
  }
  if (closer == nullptr) return nullptr;
  if (!isServerName(name) &&
      countBefore(p, closer, end, "<?") != countBefore(p, closer, end, "?>")) {
    return nullptr;
  }
  return closer;
}

const char* CloserIndex::findNear(const char* p, const char* end, std::string_view name,
                                  const ByteMaps& maps) {
  if (isServerName(name)) return findPlain(p, end, name);
  // Walking the "<" in order with the balance of openers minus closers met
  // so far: the closer wanted is the first one met while the balance is 0 or
  // less. At one position the closer counts before the opener, since an
  // opener pairs only with a closer after it.
  // The first byte of the name is compared before the rest.
  const bool empty = name.empty();
  const char first = empty ? '\0' : name.front();
  int64_t balance = 0;
  const char* closer = nullptr;
  // Whether the walk stops at x: at the closer wanted (then set), or at a
  // closer that server marks before it keep from pairing.
  auto stopsAt = [&](const char* x) {
    if (x + 2 < end && !empty && x[1] != first && x[2] != first) return false;
    if (x + 1 < end && x[1] == '/' && nameAt(x + 2, end, name)) {
      if (balance <= 0) {
        const char* question = question_.find(p, end, "?");
        if (question == nullptr || question > x || serverMarksBalanceIn(p, x, end)) closer = x;
        return true;
      }
      --balance;
    }
    if (nameAt(x + 1, end, name)) ++balance;
    return false;
  };
  if (!empty) {
    forEachCandidate(p, end, first, stopsAt);
    return closer;
  }
  if (maps.less != nullptr) {
    MarkWalk walk(maps.base, maps.less, p, end);
    for (const char* x = walk.next(); x != nullptr; x = walk.next()) {
      if (stopsAt(x)) return closer;
    }
  } else {
    for (const char* x = findByte(p, end, '<'); x != nullptr; x = findByte(x + 1, end, '<')) {
      if (stopsAt(x)) return closer;
    }
  }
  return nullptr;
}

const char* CloserIndex::find(const char* p, const char* end, std::string_view name,
                              const ByteMaps& maps) {
  if (p >= end) return nullptr;
  size_t length = static_cast<size_t>(end - p);
  // Offsets are 32-bit; a rest of 4 GiB or more is searched directly.
  if (length >= kNone) return findPlain(p, end, name);
  if (length <= plainLimit) return findNear(p, end, name, maps);
  mapBase_ = maps.base;
  lessMap_ = maps.less;

  NameTable& table = tableFor(p, end, name);
  auto offset = static_cast<uint32_t>(p - table.base);
  size_t first = static_cast<size_t>(
      std::lower_bound(table.at.begin(), table.at.end(), offset) - table.at.begin());
  if (first == table.at.size() || table.answer[first] == kNone) return nullptr;
  const char* closer = table.base + table.at[table.answer[first]];
  if (!isServerName(name) && !serverMarksBalance(p, closer, end)) return nullptr;
  return closer;
}

CloserIndex::NameTable& CloserIndex::tableFor(const char* p, const char* end, std::string_view name) {
  NameTable* table = nullptr;
  if (lastTable_ < used_ && tables_[lastTable_].name == name) {
    table = &tables_[lastTable_];
  } else {
    for (size_t i = 0; i < used_; ++i) {
      if (tables_[i].name == name) {
        table = &tables_[i];
        lastTable_ = i;
        break;
      }
    }
  }
  if (table != nullptr) {
    // Queries move forward along a line; one that starts earlier than the
    // table would miss entries, so the table is built again from there.
    if (p < table->base) build(*table, p, end);
    return *table;
  }
  if (used_ == tables_.size()) tables_.emplace_back();
  lastTable_ = used_++;
  table = &tables_[lastTable_];
  table->name.assign(name.data(), name.size());
  build(*table, p, end);
  return *table;
}

void CloserIndex::buildLessIndex(const char* p, const char* end) {
  lessBase_ = p;
  // Two passes, counting and then placing, so that no list of all the "<"
  // is held besides the grouped ones.
  lessGroup_.assign(257, 0);
  slashGroup_.assign(257, 0);
  forEachLess(p, end, [&](const char* x) {
    if (x + 1 == end) return;
    ++lessGroup_[static_cast<unsigned char>(x[1]) + 1];
    if (x[1] == '/' && x + 2 < end) ++slashGroup_[static_cast<unsigned char>(x[2]) + 1];
  });
  for (size_t k = 1; k <= 256; ++k) {
    lessGroup_[k] += lessGroup_[k - 1];
    slashGroup_[k] += slashGroup_[k - 1];
  }
  lessByNext_.resize(lessGroup_[256]);
  slashByNext_.resize(slashGroup_[256]);
  // The bounds move up as entries are placed and end where the next group
  // begins; they are put back afterwards.
  forEachLess(p, end, [&](const char* x) {
    if (x + 1 == end) return;
    auto offset = static_cast<uint32_t>(x - p);
    lessByNext_[lessGroup_[static_cast<unsigned char>(x[1])]++] = offset;
    if (x[1] == '/' && x + 2 < end) slashByNext_[slashGroup_[static_cast<unsigned char>(x[2])]++] = offset;
  });
  for (size_t k = 256; k > 0; --k) {
    lessGroup_[k] = lessGroup_[k - 1];
    slashGroup_[k] = slashGroup_[k - 1];
  }
  lessGroup_[0] = 0;
  slashGroup_[0] = 0;
}

void CloserIndex::collectFromIndex(const char* p, const char* end, std::string_view name) {
  if (lessBase_ == nullptr || p < lessBase_) buildLessIndex(p, end);
  const auto from = static_cast<uint32_t>(p - lessBase_);
  const auto group = static_cast<unsigned char>(name.front());
  // Every candidate already holds the first byte of the name; the second is
  // compared before the call that compares the rest.
  auto pick = [&](Array<uint32_t>& into, const Array<uint32_t>& entries,
                  const std::vector<uint32_t>& bounds, size_t skip) {
    into.clear();
    auto first = entries.begin() + bounds[group];
    auto last = entries.begin() + bounds[group + 1];
    for (auto it = std::lower_bound(first, last, from); it != last; ++it) {
      const char* x = lessBase_ + *it + skip;
      if (name.size() >= 2 && (x + 1 >= end || x[1] != name[1])) continue;
      if (nameAt(x, end, name)) into.push_back(static_cast<uint32_t>(x - skip - p));
    }
  };
  pick(openers_, lessByNext_, lessGroup_, 1);
  if (isServerName(name)) {
    collect(closers_, p, end, "?>");
  } else {
    pick(closers_, slashByNext_, slashGroup_, 2);
  }
}

void CloserIndex::build(NameTable& table, const char* p, const char* end) {
  const std::string_view name = table.name;
  table.base = p;
  table.at.clear();
  table.answer.clear();

  // Openers and closers, each ascending, overlapping ones included.
  if (!name.empty()) {
    collectFromIndex(p, end, name);
  } else {
    needle_.clear();
    needle_.push_back('<');
    needle_.append(name.data(), name.size());
    collect(openers_, p, end, needle_);
    if (isServerName(name)) {
      needle_ = "?>";
    } else {
      needle_.clear();
      needle_.push_back('<');
      needle_.push_back('/');
      needle_.append(name.data(), name.size());
    }
    collect(closers_, p, end, needle_);
  }

  // Merged, with the balance before each entry. An offset can hold both an
  // opener and a closer (with an empty name "</" is also "<"); it is then one
  // entry that leaves the balance as it was.
  // Sized once: growing by doubling would write every entry again into
  // fresh memory.
  const size_t entries = openers_.size() + closers_.size();
  table.at.reserve(entries);
  isCloser_.clear();
  isCloser_.reserve(entries);
  balance_.clear();
  balance_.reserve(entries);
  int32_t balance = 0;
  int32_t low = 0;
  int32_t high = 0;
  size_t i = 0;
  size_t j = 0;
  while (i < openers_.size() || j < closers_.size()) {
    uint32_t at;
    int32_t step = 0;
    bool closes = false;
    if (j == closers_.size() || (i < openers_.size() && openers_[i] < closers_[j])) {
      at = openers_[i++];
      step = 1;
    } else {
      at = closers_[j++];
      closes = true;
      step = -1;
      if (i < openers_.size() && openers_[i] == at) {
        ++i;
        step = 0;
      }
    }
    table.at.push_back(at);
    isCloser_.push_back(closes ? 1 : 0);
    balance_.push_back(balance);
    low = std::min(low, balance);
    high = std::max(high, balance);
    balance += step;
  }

  // From the right: for each entry, the first closer at or after it with the
  // same balance.
  lastAtBalance_.assign(static_cast<size_t>(high - low) + 1, kNone);
  table.answer.resize(table.at.size());
  for (size_t k = table.at.size(); k-- > 0;) {
    uint32_t& last = lastAtBalance_[static_cast<size_t>(balance_[k] - low)];
    if (isCloser_[k] != 0) last = static_cast<uint32_t>(k);
    table.answer[k] = last;
  }
}

void CloserIndex::buildServerMarks(const char* p, const char* end) {
  serverBase_ = p;
  // The "<?" are the "<" that the index groups under "?".
  if (lessBase_ == nullptr || p < lessBase_) buildLessIndex(p, end);
  const auto from = static_cast<uint32_t>(p - lessBase_);
  auto first = lessByNext_.begin() + lessGroup_['?'];
  auto last = lessByNext_.begin() + lessGroup_['?' + 1];
  serverOpens_.clear();
  for (auto it = std::lower_bound(first, last, from); it != last; ++it) {
    serverOpens_.push_back(*it - from);
  }
  collect(serverCloses_, p, end, "?>");
}

bool CloserIndex::serverMarksBalance(const char* p, const char* closer, const char* end) {
  if (serverBase_ == nullptr || p < serverBase_) buildServerMarks(p, end);
  auto from = static_cast<uint32_t>(p - serverBase_);
  auto to = static_cast<uint32_t>(closer - serverBase_);
  return countFrom(serverOpens_, from, to) == countFrom(serverCloses_, from, to);
}

}  // namespace tagloom
