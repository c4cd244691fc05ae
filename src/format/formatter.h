// The filter over a whole input: each line is trimmed and handed, piece by
// piece, to the markup, comment or script layout that the markup state
// chooses, and ends with a line break. The first line sets the line ends (CR
// LF when it ends so, else LF); a UTF-8 byte-order mark before it is written
// first and otherwise left alone. The first line that holds anything but
// blanks sets the base indentation.
#pragma once

#include <string>
#include <string_view>

#include "format/context.h"

namespace tagloom {

class Formatter {
 public:
  // `literals`, when given, is told about every literal of the scripts and
  // server blocks written (see literalsKept).
  Formatter(const Settings& settings, Writer& out, LiteralLog* literals = nullptr);

  // Lays out one input line, given with its line end when it has one.
  void formatLine(std::string_view line);

  // Lays out every line of `text`, or the lines before the output failed.
  void formatText(std::string_view text);

  const LayoutState& state() const { return state_; }
  LayoutState& state() { return state_; }

 private:
  const Settings& settings_;
  Writer& out_;
  LiteralLog* literals_;
  LayoutState state_;
  LineContext line_;
  bool started_ = false;  // the first input line (its line end, a byte-order mark) has been read
};

// Width of the leading run of spaces and tabs of `line`: tabs only for the
// tab unit; otherwise one per space, and tabs advance to the next multiple of 4.
int64_t measureBaseIndent(std::string_view line, const Unit& markupUnit);

// A fresh run over `input`; returns the output. `literals` as for Formatter.
std::string formatString(const Settings& settings, std::string_view input, LiteralLog* literals = nullptr);

// A fresh run over `input`, written to `sink`; stops early once the sink
// refuses a write.
void formatInto(const Settings& settings, std::string_view input, OutputSink& sink);

struct StreamResult {
  int readError = 0;   // errno of a failed read of the input, or 0
  int writeError = 0;  // errno of a failed write of the output, or 0
};

// Lays out everything read from `fd` through `out`; stops early when writing
// fails. The output is flushed before every read and at the end.
StreamResult formatStream(const Settings& settings, int fd, Writer& out);

}  // namespace tagloom
