// Search memory of the markup scanner for the current line: where the next
// occurrence of each marker lies, and per tag name the openers and closers of
// the line, so that scanning a long line stays linear in its length.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "driver/byte_maps.h"
#include "driver/huge_page_allocator.h"
#include "driver/line_search.h"

namespace tagloom {

// Answers "where is the closer that pairs with an element opened just before
// p" for one line. The k-th opener after p pairs with the k-th closer; the
// answer is the first closer at which that pairing breaks (see findCloser).
// Long rests are answered from per-name tables built once per line; short
// rests are walked directly, which is cheaper than building a table.
class CloserIndex {
  template <class T>
  using Array = std::vector<T, HugePageAllocator<T>>;

 public:
  // Rests at most this long are walked directly. Tests lower it to 0 so
  // that the tables are used for every query, or raise it so that they never are.
  size_t plainLimit = 1024;

  // Forgets the current line. Keeps every buffer for the next line.
  void reset() {
    used_ = 0;
    serverBase_ = nullptr;
    lessBase_ = nullptr;
    question_.reset();
  }

  // The pairing closer for `name` in [p, end), or nullptr. `maps`, when
  // set, map the bytes of [p, end); the "<" are then taken from them.
  const char* find(const char* p, const char* end, std::string_view name,
                   const ByteMaps& maps = ByteMaps{});

  // The same answer by one walk over the "<" of [p, end) that stops at the
  // closer; the server marks are counted only when a "?" lies before it.
  const char* findNear(const char* p, const char* end, std::string_view name,
                       const ByteMaps& maps = ByteMaps{});

  // The same answer by plain searches over [p, end); the reference of the
  // others, and the way for rests too long for 32-bit offsets.
  static const char* findPlain(const char* p, const char* end, std::string_view name);

 private:
  struct NameTable {
    std::string name;
    const char* base = nullptr;      // offsets below are from here
    Array<uint32_t> at;        // offsets of openers and closers, ascending
    Array<uint32_t> answer;    // per entry: index of the pairing closer, or kNone
  };

  static constexpr uint32_t kNone = UINT32_MAX;

  NameTable& tableFor(const char* p, const char* end, std::string_view name);
  void build(NameTable& table, const char* p, const char* end);
  void collectFromIndex(const char* p, const char* end, std::string_view name);
  void buildLessIndex(const char* p, const char* end);
  // Calls visit(x) for every "<" in [from, end), in order, from the maps of
  // the current query when it has them.
  template <class Visit>
  void forEachLess(const char* from, const char* end, Visit visit) const {
    if (lessMap_ != nullptr) {
      MarkWalk walk(mapBase_, lessMap_, from, end);
      for (const char* x = walk.next(); x != nullptr; x = walk.next()) visit(x);
    } else {
      forEachByte(from, end, '<', visit);
    }
  }
  void buildServerMarks(const char* p, const char* end);
  bool serverMarksBalance(const char* p, const char* closer, const char* end);

  // The "<" map of the current query, or null.
  const char* mapBase_ = nullptr;
  const uint64_t* lessMap_ = nullptr;

  std::vector<NameTable> tables_;
  size_t used_ = 0;
  size_t lastTable_ = 0;

  // Offsets of every "<?" and "?>" of the line from serverBase_ on.
  const char* serverBase_ = nullptr;
  Array<uint32_t> serverOpens_;
  Array<uint32_t> serverCloses_;

  // The next "?" of the line: without one before a closer, no server mark
  // lies between the query and the closer.
  MarkerCache question_;

  // Every "<" of the line from lessBase_ on, as offsets from there, grouped
  // by the byte after it and ascending within a group; and every "</" grouped
  // by the byte after the "/". A name's openers and closers are then found
  // among the "<" that are followed by its first byte, without reading the
  // line again for every name.
  const char* lessBase_ = nullptr;
  Array<uint32_t> lessByNext_;
  std::vector<uint32_t> lessGroup_;         // 257 bounds into lessByNext_
  Array<uint32_t> slashByNext_;
  std::vector<uint32_t> slashGroup_;        // 257 bounds into slashByNext_

  // Scratch of the table builder, reused from name to name.
  std::string needle_;
  Array<uint32_t> openers_;
  Array<uint32_t> closers_;
  Array<uint8_t> isCloser_;
  Array<int32_t> balance_;
  Array<uint32_t> lastAtBalance_;
};

struct MarkupCache {
  MarkerCache gt;           // ">"
  MarkerCache lt;           // "<"
  MarkerCache serverOpen;   // "<?"
  MarkerCache serverClose;  // "?>"
  MarkerCache commentEnd;   // "-->"
  CloserIndex closers;

  void reset() {
    gt.reset();
    lt.reset();
    serverOpen.reset();
    serverClose.reset();
    commentEnd.reset();
    closers.reset();
  }
};

}  // namespace tagloom
