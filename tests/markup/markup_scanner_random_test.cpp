// Randomized comparison of the scanner with the plain reference versions in
// reference_markup.h: many short lines over a small alphabet of markup
// characters, with the closer tables forced on and off.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "markup/markup_cache.h"
#include "markup/reference_markup.h"
#include "markup/scanner_fixture.h"

namespace tagloom {
namespace {

const std::string kMarkupAlphabet = "<>/?b r-!\"'x";
// Mostly filler, so that runs without a marker are long.
const std::string kSparseAlphabet = "<>/?b r-!\"'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx      ";

std::string randomLine(std::mt19937& rng, size_t maxLength, const std::string& alphabet = kMarkupAlphabet) {
  std::uniform_int_distribution<size_t> length(0, maxLength);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::string line(length(rng), ' ');
  for (char& c : line) c = alphabet[pick(rng)];
  return line;
}

const std::vector<std::string> kNames = {"", "b", "bb", "b/", "x", "--", "?", "b>"};

// The byte maps of a line, as the reader makes them for the blocks it reads.
struct LineMaps {
  explicit LineMaps(const std::string& line) : storage(kMapCount * mapWords(line.size()) + 1) {
    maps = mapBytes(line.data(), line.size(), storage.data());
  }
  std::vector<uint64_t> storage;
  ByteMaps maps;
};

size_t offsetOf(const char* found, const char* begin) {
  return found == nullptr ? reference::npos : static_cast<size_t>(found - begin);
}

TEST(FindCloserRandom, TablesWalksAndDirectSearchMatchTheReference) {
  std::mt19937 rng(20240611);
  CloserIndex index;
  CloserIndex walker;
  walker.plainLimit = SIZE_MAX;
  CloserIndex mappedWalker;
  mappedWalker.plainLimit = SIZE_MAX;
  for (int round = 0; round < 4000; ++round) {
    const std::string line = randomLine(rng, round % 2 == 0 ? 40 : 90);
    const char* begin = line.data();
    const char* end = begin + line.size();
    const LineMaps lineMaps(line);
    index.reset();
    walker.reset();
    mappedWalker.reset();
    // Forward-moving queries for a few names in turn, as a line scan makes
    // them, and one that goes back, which the tables must also answer.
    std::uniform_int_distribution<size_t> step(0, 4);
    std::uniform_int_distribution<size_t> nameOf(0, kNames.size() - 1);
    for (size_t p = 0; p <= line.size(); p += step(rng)) {
      const std::string& name = kNames[nameOf(rng)];
      size_t expected = reference::findCloser(line, p, name);
      index.plainLimit = 0;
      const char* fromTables = index.find(begin + p, end, name);
      const char* direct = CloserIndex::findPlain(begin + p, end, name);
      size_t got = fromTables == nullptr ? reference::npos : static_cast<size_t>(fromTables - begin);
      size_t gotDirect = direct == nullptr ? reference::npos : static_cast<size_t>(direct - begin);
      ASSERT_EQ(got, expected) << "line [" << line << "] p=" << p << " name=" << name;
      ASSERT_EQ(gotDirect, expected) << "line [" << line << "] p=" << p << " name=" << name;
      ASSERT_EQ(offsetOf(walker.find(begin + p, end, name), begin), expected)
          << "walk: line [" << line << "] p=" << p << " name=" << name;
      ASSERT_EQ(offsetOf(mappedWalker.find(begin + p, end, name, lineMaps.maps), begin), expected)
          << "mapped walk: line [" << line << "] p=" << p << " name=" << name;
      if (p > 3) {
        const char* back = index.find(begin + p - 3, end, name);
        size_t gotBack = back == nullptr ? reference::npos : static_cast<size_t>(back - begin);
        ASSERT_EQ(gotBack, reference::findCloser(line, p - 3, name)) << "line [" << line << "]";
        ASSERT_EQ(offsetOf(walker.find(begin + p - 3, end, name), begin),
                  reference::findCloser(line, p - 3, name))
            << "walk back: line [" << line << "]";
      }
    }
  }
}

// Cuts a document of random lines with both the scanner and the reference,
// carrying the state from line to line. Lines that a comment, script or
// server block takes over are skipped on both sides with the state reset,
// since other formatters handle those.
void compareDocument(std::mt19937& rng, size_t plainLimit, size_t maxLength = 30,
                     const std::string& alphabet = kMarkupAlphabet, bool mapped = false) {
  test::ScannerFixture f;
  int32_t refState = MS_READY;
  for (int lineNo = 0; lineNo < 12; ++lineNo) {
    const std::string text = randomLine(rng, maxLength, alphabet);
    const char* rest = f.setLine(text);
    const LineMaps lineMaps(f.line);
    if (mapped) f.state.lineMaps = lineMaps.maps;
    f.state.markupCache.closers.plainLimit = plainLimit;
    const std::string trimmed(rest, f.state.lineEnd);
    const char* base = rest;
    size_t refRest = 0;
    while (rest < f.state.lineEnd) {
      if (f.state.markupState == MS_COMMENT || f.state.markupState == MS_SCRIPT ||
          f.state.markupState == MS_SERVER) {
        f.state.markupState = MS_READY;
        refState = MS_READY;
        break;
      }
      MarkupSegment segment;
      const char* next = scanMarkupSegment(f.state, rest, segment);
      reference::Segment got{static_cast<size_t>(next - base), std::string(segment.name), segment.closing};
      reference::Segment expected = reference::scan(trimmed, refRest, refState);
      ASSERT_EQ(got, expected) << "line [" << trimmed << "] from " << refRest << ": got end " << got.end
                               << " name " << got.name << ", expected end " << expected.end << " name "
                               << expected.name;
      ASSERT_EQ(f.state.markupState, refState) << "line [" << trimmed << "] from " << refRest;
      ASSERT_EQ(segment.begin, rest);
      ASSERT_EQ(segment.end, next);
      rest = next;
      refRest = expected.end;
    }
  }
}

TEST(MarkupScannerRandom, MatchesTheReferenceAcrossLines) {
  std::mt19937 rng(7);
  for (int document = 0; document < 1500; ++document) {
    compareDocument(rng, 0);
    compareDocument(rng, 512);
    compareDocument(rng, 512, 30, kMarkupAlphabet, true);
  }
}

// Longer lines, so that tags and quoted values span the sixteen-byte blocks
// the scanner compares at once, and end inside and after them.
TEST(MarkupScannerRandom, MatchesTheReferenceOnLongerLines) {
  std::mt19937 rng(11);
  for (int document = 0; document < 1500; ++document) {
    compareDocument(rng, 0, 120);
    compareDocument(rng, 0, 200, kSparseAlphabet);
    compareDocument(rng, SIZE_MAX, 200, kSparseAlphabet);
    compareDocument(rng, 0, 200, kSparseAlphabet, true);
    compareDocument(rng, SIZE_MAX, 200, kSparseAlphabet, true);
  }
}

}  // namespace
}  // namespace tagloom
