// Randomized comparison of the scanner with the plain reference versions in
// reference_markup.h: many short lines over a small alphabet of markup
// characters, with the closer tables forced on and off.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "format/closer_index.h"
#include "format/reference_markup.h"
#include "format/scanner_fixture.h"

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

// Names as the scanner reads them: never holding a blank or ">".
const std::vector<std::string> kNames = {"", "b", "bb", "b/", "x", "--", "?", "b<b", "b?"};

size_t offsetOf(const char* found, const char* begin) {
  return found == nullptr ? reference::npos : static_cast<size_t>(found - begin);
}

TEST(FindCloserRandom, TablesWalksAndPlainSearchMatchTheReference) {
  std::mt19937 rng(20240611);
  CloserIndex tables;
  tables.walkLimit = 0;
  CloserIndex walker;
  walker.walkLimit = SIZE_MAX;
  for (int round = 0; round < 4000; ++round) {
    const std::string line = randomLine(rng, round % 2 == 0 ? 40 : 90);
    const char* begin = line.data();
    const char* end = begin + line.size();
    tables.reset(begin, end);
    walker.reset(begin, end);
    // Queries for a few names in turn, moving forward as a line scan makes
    // them, and some going back.
    std::uniform_int_distribution<size_t> step(0, 4);
    std::uniform_int_distribution<size_t> nameOf(0, kNames.size() - 1);
    for (size_t p = 0; p <= line.size(); p += step(rng)) {
      for (size_t from : {p, p > 3 ? p - 3 : p}) {
        const std::string& name = kNames[nameOf(rng)];
        const size_t expected = reference::findCloser(line, from, name);
        ASSERT_EQ(offsetOf(tables.find(begin + from, name), begin), expected)
            << "tables: line [" << line << "] p=" << from << " name=" << name;
        ASSERT_EQ(offsetOf(walker.find(begin + from, name), begin), expected)
            << "walk: line [" << line << "] p=" << from << " name=" << name;
        ASSERT_EQ(offsetOf(CloserIndex::findPlain(begin + from, end, name), begin), expected)
            << "plain: line [" << line << "] p=" << from << " name=" << name;
      }
    }
  }
}

// Lines of whole tags, deeply nested and of names that begin one another,
// so that tables pair openers with closers far apart.
TEST(FindCloserRandom, TablesPairNestedElements) {
  std::mt19937 rng(7);
  const std::vector<std::string> tags = {"<b>", "</b>", "<br>", "</br>", "<x>", "</x>", "<", "</", "<?", "?>"};
  const std::vector<std::string> names = {"b", "br", "x", "", "?", "b<"};
  std::uniform_int_distribution<size_t> pick(0, tags.size() - 1);
  std::uniform_int_distribution<size_t> count(0, 80);
  CloserIndex tables;
  tables.walkLimit = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string line;
    // Runs of openers, then of closers, make the nesting deep.
    for (size_t n = count(rng), k = 0; k < n; ++k) {
      const std::string& tag = tags[pick(rng)];
      const bool opening = tag.size() < 2 || tag[1] != '/';
      if ((k / 10) % 2 == 0 ? opening : !opening) line += tag;
    }
    const char* begin = line.data();
    tables.reset(begin, begin + line.size());
    for (size_t p = 0; p <= line.size(); ++p) {
      for (const std::string& name : names) {
        ASSERT_EQ(offsetOf(tables.find(begin + p, name), begin), reference::findCloser(line, p, name))
            << "line [" << line << "] p=" << p << " name=" << name;
      }
    }
  }
}

// Names whose bytes order differently as signed and as unsigned chars (a
// byte above 127, a control byte), names that begin one another, and a name
// that a "<" cuts short: the tables group the names by sorting them.
TEST(FindCloserRandom, TablesGroupNamesOfEveryByte) {
  std::mt19937 rng(11);
  const std::vector<std::string> names = {"a", "ab", "a\xE9", "a\xE9" "b", "a\x01", "A", "a<b"};
  std::uniform_int_distribution<size_t> pick(0, names.size() - 1);
  std::uniform_int_distribution<size_t> count(0, 60);
  CloserIndex tables;
  tables.walkLimit = 0;
  for (int round = 0; round < 1500; ++round) {
    std::string line;
    for (size_t n = count(rng), k = 0; k < n; ++k) {
      line += (rng() % 2 == 0 ? "<" : "</") + names[pick(rng)] + (rng() % 3 == 0 ? " x>" : ">");
    }
    const char* begin = line.data();
    const char* end = begin + line.size();
    tables.reset(begin, end);
    for (size_t p = 0; p <= line.size(); p += 1 + rng() % 3) {
      const std::string& name = names[pick(rng)];
      ASSERT_EQ(tables.find(begin + p, name), CloserIndex::findPlain(begin + p, end, name))
          << "line [" << line << "] p=" << p << " name=" << name;
    }
  }
}

// Cuts a document of random lines with both the scanner and the reference,
// carrying the state from line to line. Lines that a comment, script or
// server block takes over are skipped on both sides with the state reset,
// since other formatters handle those.
void compareDocument(std::mt19937& rng, size_t walkLimit, size_t maxLength = 30,
                     const std::string& alphabet = kMarkupAlphabet) {
  test::ScannerFixture f;
  MarkupState refState = MarkupState::Ready;
  for (int lineNo = 0; lineNo < 12; ++lineNo) {
    const std::string text = randomLine(rng, maxLength, alphabet);
    const char* rest = f.setLine(text);
    f.lineContext.closers.walkLimit = walkLimit;
    const std::string trimmed(rest, f.lineContext.end);
    const char* base = rest;
    size_t refRest = 0;
    while (rest < f.lineContext.end) {
      if (f.state.markupState == MarkupState::Comment || f.state.markupState == MarkupState::Script ||
          f.state.markupState == MarkupState::Server) {
        f.state.markupState = MarkupState::Ready;
        refState = MarkupState::Ready;
        break;
      }
      const MarkupSegment segment = scanMarkupSegment(f.lineContext, f.state.markupState, rest);
      const char* next = segment.end;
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
  }
}

// Longer lines with long runs between the markers.
TEST(MarkupScannerRandom, MatchesTheReferenceOnLongerLines) {
  std::mt19937 rng(11);
  for (int document = 0; document < 1500; ++document) {
    compareDocument(rng, 0, 120);
    compareDocument(rng, 0, 200, kSparseAlphabet);
    compareDocument(rng, SIZE_MAX, 200, kSparseAlphabet);
  }
}

}  // namespace
}  // namespace tagloom
