// A record of the literals that the script layout writes (strings, template
// literals, regular expressions, heredocs) and where each begins in the
// output, so that a check can confirm their bytes came through unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tagloom {

struct LiteralLog {
  struct Literal {
    uint64_t at = 0;   // output offset of its first byte
    std::string text;  // its bytes as read, line ends as the layout writes them
  };
  std::vector<Literal> literals;
  bool open = false;  // the last literal goes on

  void begin(uint64_t at) {
    literals.push_back(Literal{at, {}});
    open = true;
  }
  void append(const char* begin, const char* end) {
    if (open) literals.back().text.append(begin, end);
  }
  void append(std::string_view text) {
    if (open) literals.back().text.append(text);
  }
  void end() { open = false; }
};

// Whether every literal of `log` stands in `output` byte for byte at the
// offset where it was written.
bool literalsKept(const LiteralLog& log, std::string_view output);

}  // namespace tagloom
