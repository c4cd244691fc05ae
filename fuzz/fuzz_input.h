// How the fuzzer turns raw bytes into the four arguments and a document, and
// back, so the seed corpus can be written from known documents and arguments.
//
//   byte 0, byte 1  markup and script unit characters: below 0xF0 a byte picks
//                   from kUnitChars; from 0xF0 on it is the character itself
//                   (a code no table holds, negative as a char)
//   bytes 2 to 4    one selector per list (indenting, line-break, verbatim):
//                   below 0xE0 its low seven bits pick from kFuzzLists; from
//                   0xE0 on the list is the next (selector - 0xE0) bytes, taken
//                   as they are. Bit 0x80 of the first selector, below 0xE0,
//                   nests markup in server code's control structures
//   the rest        the document
//
// Missing bytes count as 0, so every input, even an empty one, is valid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "cli/arguments.h"

namespace tagloom::fuzz {

inline constexpr std::string_view kUnitChars = "4t0123456789nTN";

inline constexpr std::string_view kFuzzLists[] = {
    "D", "x", ",div,p", "D,script", "D,?", "", "D,", ",script,?,pre,div", "D,span,b,br,p,a", ",DIV,", "D,--",
    "html", "html,span,?", "html,",
};

inline constexpr uint8_t kRawUnitFrom = 0xF0;
inline constexpr uint8_t kRawListFrom = 0xE0;

struct FuzzInput {
  Arguments arguments;
  std::string_view document;
};

inline FuzzInput decodeFuzzInput(const uint8_t* data, size_t size) {
  size_t at = 0;
  auto take = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
  auto unit = [&]() -> char {
    uint8_t b = take();
    return b >= kRawUnitFrom ? static_cast<char>(b) : kUnitChars[b % kUnitChars.size()];
  };
  bool nest = false;
  auto list = [&]() -> std::string {
    uint8_t b = take();
    if (b < kRawListFrom && at == 3) nest = (b & 0x80) != 0;
    if (b < kRawListFrom) return std::string(kFuzzLists[(b & 0x7F) % std::size(kFuzzLists)]);
    size_t n = b - kRawListFrom;
    if (n > size - at) n = size - at;
    std::string raw(reinterpret_cast<const char*>(data + at), n);
    at += n;
    return raw;
  };
  FuzzInput in;
  in.arguments.units.push_back(unit());
  in.arguments.units.push_back(unit());
  in.arguments.indentList = list();
  in.arguments.breakList = list();
  in.arguments.verbatimList = list();
  in.arguments.nestServerBlocks = nest;
  in.document = std::string_view(reinterpret_cast<const char*>(data + at), size - at);
  return in;
}

// The bytes that decode to `arguments` and `document`. Units must be two
// characters; a list longer than 31 bytes that no table holds becomes "D".
inline std::string encodeFuzzInput(const Arguments& arguments, std::string_view document) {
  std::string bytes;
  for (size_t i = 0; i < 2; ++i) {
    const char c = i < arguments.units.size() ? arguments.units[i] : '4';
    const size_t k = kUnitChars.find(c);
    if (k != std::string_view::npos) {
      bytes.push_back(static_cast<char>(k));
    } else if (static_cast<uint8_t>(c) >= kRawUnitFrom) {
      bytes.push_back(c);
    } else {
      bytes.push_back(0);
    }
  }
  for (const std::string* list : {&arguments.indentList, &arguments.breakList, &arguments.verbatimList}) {
    size_t k = 0;
    while (k < std::size(kFuzzLists) && kFuzzLists[k] != *list) ++k;
    if (k < std::size(kFuzzLists)) {
      const bool nestBit = list == &arguments.indentList && arguments.nestServerBlocks;
      bytes.push_back(static_cast<char>(nestBit ? k | 0x80 : k));
    } else if (list->size() < 0x100u - kRawListFrom) {
      bytes.push_back(static_cast<char>(kRawListFrom + list->size()));
      bytes += *list;
    } else {
      bytes.push_back(0);
    }
  }
  bytes += document;
  return bytes;
}

}  // namespace tagloom::fuzz
