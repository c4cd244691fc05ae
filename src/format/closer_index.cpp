// Closer search; see closer_index.h.
//
// A table lists, in order, the positions of the line where an opener or a
// closer of one name begins. With the balance (openers minus closers) counted
// from the start of the table, the closer that pairs with a query at p is the
// first closer at or after p whose balance equals the balance at p: until
// then every closer is matched by an earlier opener, and the balance moves
// one step at a time. One pass from the right gives that answer for every
// entry, so each query is a binary search.
#include "format/closer_index.h"

#include <algorithm>
#include <cstring>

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

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A name as the sorted lists see it ends at a blank, ">" or "<".
bool endsKey(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '>' || c == '<'; }

uint32_t keyLength(const char* x, const char* end) {
  const char* e = x;
  while (e < end && !endsKey(*e)) ++e;
  return static_cast<uint32_t>(e - x);
}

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
  } else if (tables_.find(name) == tables_.end()) {
    // Most closers lie close by: a walk of limited length answers most
    // queries on a long line too, and no table is built for them. A name
    // whose walk once fell short has its table from then on.
    bool decided = false;
    const char* closer = walk(p, name, near ? end : p + walkLimit, decided);
    if (decided) return closer;
  }
  const Table* table = tableFor(name);
  if (table == nullptr) return nullptr;
  const auto offset = static_cast<uint32_t>(p - start_);
  const auto first = static_cast<size_t>(std::lower_bound(table->at.begin(), table->at.end(), offset) - table->at.begin());
  if (first == table->at.size() || table->answer[first] == kNone) return nullptr;
  const char* closer = start_ + table->at[table->answer[first]];
  if (!isServerName(name) && !serverMarksBalance(p, closer)) return nullptr;
  return closer;
}

namespace {

uint64_t hashOf(std::string_view text) {
  uint64_t hash = 1469598103934665603u;
  for (char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211u;
  }
  return hash;
}

}  // namespace

uint32_t CloserIndex::nameId(NameGroups& groups, const char* at, uint32_t length, bool add) {
  const std::string_view text(at, length);
  if (add && 2 * (groups.names.size() + 1) > groups.slots.size()) {
    // Kept at most half full: grown, and every name put in again.
    groups.slots.assign(2 * groups.slots.size(), 0);
    const size_t mask = groups.slots.size() - 1;
    for (uint32_t k = 0; k < groups.names.size(); ++k) {
      size_t slot = hashOf(nameText(groups, k)) & mask;
      while (groups.slots[slot] != 0) slot = (slot + 1) & mask;
      groups.slots[slot] = k + 1;
    }
  }
  const size_t mask = groups.slots.size() - 1;
  for (size_t slot = hashOf(text) & mask;; slot = (slot + 1) & mask) {
    const uint32_t k = groups.slots[slot];
    if (k == 0) {
      if (!add) return kNone;
      groups.names.push_back(NameGroups::Name{static_cast<uint32_t>(at - groups.skip - start_), length});
      groups.slots[slot] = static_cast<uint32_t>(groups.names.size());
      return static_cast<uint32_t>(groups.names.size() - 1);
    }
    if (nameText(groups, k - 1) == text) return k - 1;
  }
}

void CloserIndex::buildGroups(NameGroups& groups) {
  const char* start = start_;
  const char* end = end_;
  groups.names.clear();
  groups.slots.assign(64, 0);
  groups.byName.clear();
  // Each place with the index of its name, in line order; then the places
  // are put into their groups, the groups in the order the names were met.
  std::vector<std::pair<uint32_t, uint32_t>> met;
  for (const char* x = findIn(start, end, "<"); x != nullptr; x = findIn(x + 1, end, "<")) {
    const char* name = x + groups.skip;
    if (name >= end || !isLetter(*name) || (groups.skip == 2 && x[1] != '/')) continue;
    met.emplace_back(static_cast<uint32_t>(x - start), nameId(groups, name, keyLength(name, end), true));
  }
  groups.bounds.assign(groups.names.size() + 1, 0);
  for (const auto& place : met) ++groups.bounds[place.second + 1];
  for (size_t k = 1; k < groups.bounds.size(); ++k) groups.bounds[k] += groups.bounds[k - 1];
  groups.places.resize(met.size());
  // The bounds move up as places are put in, and are moved back after.
  for (const auto& place : met) groups.places[groups.bounds[place.second]++] = place.first;
  for (size_t k = groups.bounds.size() - 1; k > 0; --k) groups.bounds[k] = groups.bounds[k - 1];
  groups.bounds[0] = 0;
  groups.built = true;
}

// The places, ascending, at which `name` begins (`skip` bytes after the
// "<"). A name without a "<" begins every name of the line that it is a
// prefix of: those are one stretch of the names in byte order. A name with a
// "<" is looked for where the part before its "<" is a whole name.
void CloserIndex::collect(std::vector<uint32_t>& into, NameGroups& groups, std::string_view name) {
  into.clear();
  // The places of one name are in order already; those of several are
  // merged as they are taken.
  auto take = [&](uint32_t k) {
    const size_t before = into.size();
    into.insert(into.end(), groups.places.begin() + groups.bounds[k], groups.places.begin() + groups.bounds[k + 1]);
    std::inplace_merge(into.begin(), into.begin() + static_cast<std::ptrdiff_t>(before), into.end());
  };
  const size_t lt = name.find('<');
  if (lt != std::string_view::npos) {
    const std::string_view head = name.substr(0, lt);
    const uint32_t k = nameId(groups, head.data(), static_cast<uint32_t>(head.size()), false);
    if (k == kNone) return;
    for (uint32_t i = groups.bounds[k]; i < groups.bounds[k + 1]; ++i) {
      if (matchesAt(start_ + groups.places[i] + groups.skip, end_, name)) into.push_back(groups.places[i]);
    }
    return;
  }
  if (groups.byName.empty() && !groups.names.empty()) {
    groups.byName.resize(groups.names.size());
    for (uint32_t k = 0; k < groups.byName.size(); ++k) groups.byName[k] = k;
    std::sort(groups.byName.begin(), groups.byName.end(),
              [&](uint32_t a, uint32_t b) { return nameText(groups, a) < nameText(groups, b); });
  }
  auto it = std::lower_bound(groups.byName.begin(), groups.byName.end(), name,
                             [&](uint32_t k, std::string_view n) { return nameText(groups, k) < n; });
  for (; it != groups.byName.end() && nameText(groups, *it).substr(0, name.size()) == name; ++it) take(*it);
}

const CloserIndex::Table* CloserIndex::tableFor(std::string_view name) {
  auto found = tables_.find(name);
  if (found != tables_.end()) return found->second.at.empty() ? nullptr : &found->second;

  // Openers and closers, each ascending. A name without closers on the
  // line needs no table: nothing can pair.
  std::vector<uint32_t> openers;
  std::vector<uint32_t> closers;
  const bool grouped = !name.empty() && isLetter(name.front());
  if (grouped) {
    if (!closers_.built) buildGroups(closers_);
    collect(closers, closers_, name);
  } else {
    collectAll(closers, start_, end_, closerOf(name));
  }
  // The other names ("--", "?" and the empty name of a continued tag) are
  // searched for over the whole line: their table is kept even when empty.
  if (closers.empty()) {
    if (!grouped) tables_[name];
    return nullptr;
  }
  if (grouped) {
    if (!openers_.built) buildGroups(openers_);
    collect(openers, openers_, name);
  } else {
    collectAll(openers, start_, end_, openerOf(name));
  }
  Table& table = tables_[name];

  // Merged, each entry with its step of the balance: +1 for an opener, -1
  // for a closer. An offset can hold both an opener and a closer (with an
  // empty name "</" is also "<"); it is then one closer that leaves the
  // balance as it was.
  const size_t entries = openers.size() + closers.size();
  std::vector<int8_t> step;
  table.at.reserve(entries);
  step.reserve(entries);
  int64_t balance = 0;
  int64_t low = 0;
  int64_t high = 0;
  size_t i = 0;
  size_t j = 0;
  while (i < openers.size() || j < closers.size()) {
    if (j == closers.size() || (i < openers.size() && openers[i] < closers[j])) {
      table.at.push_back(openers[i++]);
      step.push_back(1);
    } else {
      table.at.push_back(closers[j++]);
      step.push_back(-1);
      if (i < openers.size() && openers[i] == table.at.back()) {
        ++i;
        step.back() = 0;
      }
    }
    low = std::min(low, balance);
    high = std::max(high, balance);
    balance += step.back();
  }
  std::vector<uint32_t>().swap(openers);
  std::vector<uint32_t>().swap(closers);

  // From the right, with the balance before each entry worked back from the
  // end: for each entry, the first closer at or after it with the same
  // balance. Only openers step up, so a step that is not +1 is a closer's.
  std::vector<uint32_t> lastAtBalance(static_cast<size_t>(high - low) + 1, kNone);
  table.answer.resize(table.at.size());
  for (size_t k = table.at.size(); k-- > 0;) {
    balance -= step[k];
    uint32_t& last = lastAtBalance[static_cast<size_t>(balance - low)];
    if (step[k] != 1) last = static_cast<uint32_t>(k);
    table.answer[k] = last;
  }
  return &table;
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
