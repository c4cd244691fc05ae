// The layout state that spans lines: what the next character of markup or
// script belongs to, the indentation levels, and the requests that manage
// the current output line. One record per run, passed by reference.
#pragma once

#include <cstdint>

#include "format/lexer_state.h"

#include "format/open_elements.h"

namespace tagloom {

// What the next markup character belongs to. Values below Comment are
// "between segments"; InTag and above are "inside a tag".
enum class MarkupState : int32_t {
  Ready = 0,    // after text, a whole element or block, or the end of a comment, script or block
  TagDone = 1,  // the last segment ended a tag
  Comment = 2,
  Script = 3,   // inside a script element
  Server = 4,   // inside a "<?" block that did not close on its opening line
  KeptScript = 5,  // inside a script element that holds data: its content is kept as read
  InTag = 9,
  TagServer = 10,  // a "<?" ... "?>" inside a tag
  TagDq = 20,      // a double-quoted value
  TagDqServer = 21,
  TagSq = 30,  // a single-quoted value
  TagSqServer = 31,
};

inline bool betweenSegments(MarkupState s) { return s < MarkupState::Comment; }

enum class Verbatim : int32_t {
  Off = 0,
  Closed = 1,  // a closing verbatim tag was seen: still on until an output line is begun after it
  Open = 2,    // after an opening verbatim tag
};

// Which of the two kinds of code block the script layout serves.
enum class CodeBlock { Script, Server };

struct LayoutState {
  // Measured on the first input line with text; added to every markup
  // indentation: tabs with the tab unit, columns otherwise.
  int64_t baseIndent = 0;
  // Line breaks are written as CR LF when the first input line ends so.
  bool crlfLineEnds = false;

  MarkupState markupState = MarkupState::Ready;
  // Levels and counters are never clamped and may go below 0; 64 bits so
  // that no input can make them wrap.
  int64_t depth = 0;             // markup level
  int64_t scriptBraceDepth = 0;  // reset by every script start tag
  int64_t serverBraceDepth = 0;  // never reset
  Verbatim verbatim = Verbatim::Off;
  bool dedentPending = false;  // the next computed indentation is one level less
  bool breakPending = false;   // a line break is owed after the current segment or token
  int64_t commentNest = 0;     // "<?" minus "?>" seen inside comments
  int64_t statementIndent = 0; // levels owed to a statement after a keyword line; never below 0
  int64_t savedDepth = 0;      // markup level for lines inside server braces
  // What the code lexer carries from one token and line to the next.
  LexerState lexer;
  bool atLineStart = true;     // nothing written yet on the current output line
  bool firstLine = true;       // no line with more than blanks laid out yet

  // The HTML layout (settings.htmlElements): the elements open, whether a
  // start tag has raised the level on the current output line already, and
  // whether the innermost open element's start tag goes on to the next line.
  OpenElements openElements;
  bool raisedOnLine = false;
  bool startTagContinues = false;
  // Server nesting (settings.nestServerBlocks): the levels that server code
  // keeps open around the markup, counted in `depth` too; and the brace
  // level at the start of a server block still open at the end of its line.
  int64_t serverNest = 0;
  bool serverBlockOpen = false;
  int64_t serverBlockBraces = 0;
};

}  // namespace tagloom
