// The one promise that holds for every input and argument set: the filter only
// moves and replaces whitespace. Shared by the property test and the fuzzer,
// with the argument sets both of them try.
#pragma once

#include <iterator>
#include <string>
#include <string_view>

namespace tagloom::test {

// `text` without its spaces, tabs, carriage returns and line feeds.
inline std::string withoutWhitespace(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') kept.push_back(c);
  }
  return kept;
}

// Whether `output` is `input` with only whitespace changed.
inline bool keepsAllButWhitespace(std::string_view input, std::string_view output) {
  return withoutWhitespace(input) == withoutWhitespace(output);
}

// `text` with CR LF line ends: a CR added before each line feed without one.
inline std::string withCrLf(std::string_view text) {
  std::string converted;
  converted.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) converted += '\r';
    converted += text[i];
  }
  return converted;
}

// Units: spaces and tabs, keep-layout scripts, zero width, and an odd
// character whose code minus 48 is taken as a width.
inline constexpr std::string_view kInvariantUnits[] = {"4t", "tt", "44", "4n", "t4", "0t", "T4"};

// Lists: the defaults, an empty list in effect, a plain list, and the
// defaults plus the two names the script layout also looks up.
// "html" and "html,span,?" are the elements as HTML defines them.
inline constexpr std::string_view kInvariantLists[] = {"D", "x", ",div,p", "D,script", "D,?", "html", "html,span,?"};

inline constexpr size_t kInvariantListTriples =
    std::size(kInvariantLists) * std::size(kInvariantLists) * std::size(kInvariantLists);

}  // namespace tagloom::test
