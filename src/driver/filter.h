// Running the filter over a whole input: from a string in memory (tests,
// in-place mode) or from a file descriptor (the program).
#pragma once

#include <string>
#include <string_view>

#include "driver/arguments.h"
#include "driver/formatter_state.h"

namespace tagloom {

// Lays out one whole input line; the first line also sets baseIndent.
// `maps`, when given, map the bytes of a stretch that holds the line.
void formatLine(FormatterState& state, const char* begin, const char* end,
                const ByteMaps& maps = ByteMaps{});

// Lays out every line of `input` through state.out (not flushed).
void formatText(FormatterState& state, std::string_view input);

// A fresh run over `input` with the given arguments; returns the output.
std::string formatString(const Arguments& arguments, std::string_view input);

struct StreamResult {
  int readError = 0;   // errno of a failed read of the input, or 0
  int writeError = 0;  // errno of a failed write of the output, or 0
};

// Lays out everything read from `fd`; stops early when writing fails. The
// output is flushed before every read and at the end.
StreamResult formatStream(FormatterState& state, int fd);

}  // namespace tagloom
