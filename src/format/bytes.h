// Byte classes of the "C" locale and the byte hash: the leaf that every
// scanner, search and table uses. It includes nothing of the project, and
// nothing may be added here that would.
#pragma once

#include <cstdint>
#include <string_view>

namespace tagloom {

// No byte above 127 is a letter or a digit.
constexpr bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isHexDigit(char c) { return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }
constexpr bool isTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// A byte that goes on a word run or an identifier.
constexpr bool isWordByte(char c) { return isLetter(c) || isDigit(c) || c == '_'; }
constexpr char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `text` is `lower` (written in lower case) in any letter case.
constexpr bool equalsFoldingCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (lowerCase(text[i]) != lower[i]) return false;
  }
  return true;
}

// 64-bit FNV-1a over bytes, each first passed through `fold`.
inline constexpr uint64_t kFnvOffset = 1469598103934665603u;
inline constexpr uint64_t kFnvPrime = 1099511628211u;

inline uint64_t fnv1aStep(uint64_t hash, char c) { return (hash ^ static_cast<unsigned char>(c)) * kFnvPrime; }

template <class Fold>
inline uint64_t fnv1a(std::string_view text, Fold fold) {
  uint64_t hash = kFnvOffset;
  for (char c : text) hash = fnv1aStep(hash, fold(c));
  return hash;
}

inline uint64_t fnv1a(std::string_view text) {
  return fnv1a(text, [](char c) { return c; });
}

}  // namespace tagloom
