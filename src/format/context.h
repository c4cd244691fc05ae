// What every formatter works with: the settings, the layout state that spans
// lines, the line being laid out with its search memory, and the writer.
#pragma once

#include <vector>

#include "format/closer_index.h"
#include "format/layout_state.h"
#include "format/literal_log.h"
#include "format/next_marker.h"
#include "format/settings.h"
#include "io/writer.h"

namespace tagloom {

// The input line being laid out. `start` is its first byte (its own leading
// blanks included), `end` the end of its trimmed text, `rawEnd` the end of
// the line as read. Positions handed between the formatters lie in
// [start, end].
struct LineContext {
  const char* start = nullptr;
  const char* end = nullptr;
  const char* rawEnd = nullptr;

  // Search memory for this line, so that no marker's bytes are searched
  // again for every segment or token of a long line.
  NextMarker lt{"<"};
  NextMarker gt{">"};
  NextMarker serverOpen{"<?"};
  NextMarker serverClose{"?>"};
  NextMarker commentEnd{"-->"};
  NextScriptEnd scriptEnd;
  CloserIndex closers;

  // The ends of strings and block comments, remembered for one reader of
  // the line's code. A string or comment read far past an end tag is cut
  // back there, and the next block's string or comment would search the
  // same bytes again. Each reader's positions only move forward, so each
  // keeps its own memory: the script scanner, and the search for a server
  // block's end.
  struct LiteralEnds {
    NextQuote dq{'"'};
    NextQuote sq{'\''};
    NextMarker commentClose{"*/"};
    // "<?" inside a script string: a server block the string holds.
    NextMarker serverOpen{"<?"};
    // Regular expressions, read in script elements only.
    NextRegexEnd regex;
    // What opens an expression in a PHP double-quoted string.
    NextMarker braceDollar{"{$"};
    NextMarker dollarBrace{"${"};

    NextQuote& quote(char q) { return q == '"' ? dq : sq; }
    void reset() {
      dq.reset();
      sq.reset();
      commentClose.reset();
      serverOpen.reset();
      regex.reset();
      braceDollar.reset();
      dollarBrace.reset();
    }
  };
  LiteralEnds scannerEnds;
  LiteralEnds blockEndEnds;

  // Set by the script scanner for the token it has just read: where the part
  // of the token that lies inside a literal (string, template literal,
  // regular expression, heredoc) or a block comment begins; that part runs
  // to the token's end. Null when the token holds none.
  const char* tokenLiteralFrom = nullptr;
  bool tokenLiteralIsComment = false;
  // Scratch frames of the search for a server block's end on its opener's line.
  std::vector<int32_t> frameScratch;

  void reset(const char* begin, const char* stop) {
    start = begin;
    end = rawEnd = stop;
    for (NextMarker* m : {&lt, &gt, &serverOpen, &serverClose, &commentEnd}) m->reset();
    scriptEnd.reset();
    scannerEnds.reset();
    blockEndEnds.reset();
  }
};

struct FormatContext {
  const Settings& settings;
  LayoutState& state;
  LineContext& line;
  Writer& out;
  // Told about every literal the script layout writes, when set (checks).
  LiteralLog* literals = nullptr;
};

}  // namespace tagloom
