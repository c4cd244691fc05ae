// What every formatter works with: the settings, the layout state that spans
// lines, the line being laid out with its search memory, and the writer.
#pragma once

#include <utility>
#include <vector>

#include "format/bytes.h"
#include "format/closer_index.h"
#include "format/layout_state.h"
#include "format/literal_log.h"
#include "format/next_marker.h"
#include "format/settings.h"
#include "format/unescaped_search.h"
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
  // The first byte of the trimmed text: where a line's own blanks end.
  const char* textStart = nullptr;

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
    NextUnescaped braceDollar{"{$"};
    NextUnescaped dollarBrace{"${"};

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
  // What the search for a server block's end and its "?>" keep while the
  // line is shortened (see shortenTo).
  LiteralEnds shortBlockEndEnds;
  NextMarker shortServerClose{"?>"};
  // The places of the line from which the search for a server block's end
  // is known to find none, one bit for each byte; empty until a search on
  // this line has found none. Strings of a script may hold many "<?"
  // whose searches would each read on to the line's end.
  std::vector<bool> noBlockEndFrom;

  // The blanks at the end of the last piece written, held back until more
  // follows on the same output line: a line break drops them, so that no
  // output line the layout places ends in a blank. They lie in this line,
  // as every piece the layout places does.
  const char* heldBlanks = nullptr;
  const char* heldBlanksEnd = nullptr;

  void reset(const char* begin, const char* stop) {
    start = begin;
    end = rawEnd = stop;
    heldBlanks = heldBlanksEnd = nullptr;
    // One call each: a loop over a list of them kept this set-up from being
    // inlined (figures in bench/README.md).
    lt.reset();
    gt.reset();
    serverOpen.reset();
    serverClose.reset();
    commentEnd.reset();
    scriptEnd.reset();
    scannerEnds.reset();
    blockEndEnds.reset();
    shortBlockEndEnds.reset();
    shortServerClose.reset();
    noBlockEndFrom.clear();
  }

  // Makes the line end at `stop` for a walk over the code before it (a
  // script element's code ends at its end tag); returns the end that
  // lengthen gives back. A search that finds nothing before `stop` knows
  // nothing of the bytes after it, so the walk keeps the memories it shares
  // with the markup apart, and they are forgotten when the line is
  // lengthened again. The places from which a server block's end is known
  // to be missing stay: every later search starts after `stop`.
  const char* shortenTo(const char* stop) {
    const char* full = end;
    end = stop;
    std::swap(blockEndEnds, shortBlockEndEnds);
    std::swap(serverClose, shortServerClose);
    return full;
  }
  void lengthen(const char* full) {
    end = full;
    std::swap(blockEndEnds, shortBlockEndEnds);
    std::swap(serverClose, shortServerClose);
    shortBlockEndEnds.reset();
    shortServerClose.reset();
    scannerEnds.reset();
  }

  // Trims " \t\r\n" from both ends of [p, end): the end of the line moves
  // back over trailing blanks; returns the first kept byte (end when
  // nothing is kept). Bytes before p are untouched.
  const char* trimFrom(const char* p) {
    while (p < end && isTrimmed(*p)) ++p;
    if (p == end) return p;
    while (end - 1 > p && isTrimmed(end[-1])) --end;
    return p;
  }

  // Makes [text, stop) the line being laid out; returns the first byte of
  // its trimmed text. The order is the one that works: the searches forget
  // the last line first, the trim then fixes the end of the text, and the
  // closer index is built last, over exactly the trimmed text that the
  // segments are cut from.
  const char* begin(const char* text, const char* stop) {
    reset(text, stop);
    const char* rest = trimFrom(start);
    textStart = rest;
    closers.reset(rest, end);
    return rest;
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
