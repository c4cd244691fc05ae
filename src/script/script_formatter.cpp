// Script block layout; see script_formatter.h.
#include "script/script_formatter.h"

#include <cstring>
#include <string_view>

#include "driver/line_search.h"
#include "driver/text_helpers.h"
#include "script/script_scanner.h"

namespace tagloom {
namespace {

// A word run holding one of the keywords while, for, foreach, if, elseif,
// else or "else if", anywhere inside it, starts a statement that may owe the
// next line an extra level (so "format" and "gif" count). Every one of them
// holds "while", "for", "if" or "else", so those four are looked for, in one
// pass over the run.
bool holdsStatementKeyword(const char* begin, const char* end) {
  for (const char* p = begin; p < end; ++p) {
    const auto rest = static_cast<size_t>(end - p);
    switch (*p) {
      case 'w':
        if (rest >= 5 && std::memcmp(p, "while", 5) == 0) return true;
        break;
      case 'f':
        if (rest >= 3 && p[1] == 'o' && p[2] == 'r') return true;
        break;
      case 'i':
        if (rest >= 2 && p[1] == 'f') return true;
        break;
      case 'e':
        if (rest >= 4 && std::memcmp(p, "else", 4) == 0) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

// The end tag of the block in [rest, lineEnd), or nullptr. The three letter
// cases of a script end tag are tried one after another: an upper-case one is
// taken only when no lower-case one is on the rest of the line, so a
// lower-case end tag after an upper-case one wins.
const char* findEndTag(FormatterState& state, const char* rest, int32_t kind) {
  ScriptCache& cache = state.scriptCache;
  const char* end = state.lineEnd;
  if (kind == MS_SERVER) return cache.serverClose.find(rest, end, "?>");
  if (const char* found = cache.scriptLower.find(rest, end, "</script")) return found;
  if (const char* found = cache.scriptUpper.find(rest, end, "</SCRIPT")) return found;
  return cache.scriptTitle.find(rest, end, "</Script");
}

// After ";", "{" or "}": what follows on the line goes to a new output line,
// without the blanks in front of it.
const char* breakBeforeRest(FormatterState& state, const char* pos) {
  if (pos >= state.lineEnd) return pos;
  state.breakPending = true;
  return trimSet(state, pos);
}

}  // namespace

const char* emitScriptSegment(FormatterState& state, const char* rest, int32_t kind) {
  const bool server = kind == MS_SERVER;
  const bool keepLayout = state.scriptUnit == KEEP_LAYOUT_UNIT;
  // A block whose opener is in the verbatim list keeps its lines free of the
  // markup level.
  const unsigned lists = state.tagIndex.ready()
                             ? static_cast<unsigned>(server ? state.tagIndex.serverLists()
                                                            : state.tagIndex.scriptLists())
                             : tagListsOf(state, server ? "?" : "script");
  const bool verbatim = (lists & IN_VERBATIM_TAGS) != 0;
  int64_t& braceDepth = server ? state.serverBraceDepth : state.scriptBraceDepth;
  bool closed = false;

  const char* endTag = findEndTag(state, rest, kind);
  const char* pos = trimSet(state, rest);

  while (pos < state.lineEnd) {
    const char* tokenStart = pos;
    pos = scanScriptToken(state, pos);
    const char* tokenEnd = pos;

    // An end tag that earlier tokens of this line passed over (inside a
    // parenthesis group that closed after it) lies behind the current
    // position, which never moves back: it no longer ends the block, and the
    // line holds no other end tag for it, so the block goes on to the next
    // line just as for an end tag inside a group left open.
    if (endTag != nullptr && endTag < tokenStart) endTag = nullptr;

    // Tokens still inside a string, group or comment, and braces, are never
    // cut at an end tag.
    if (endTag != nullptr && endTag <= pos && state.tokenState < TS_OPEN_BRACE) {
      if (tokenStart == endTag) {
        const void* gt = std::memchr(endTag + 1, '>', static_cast<size_t>(state.lineEnd - (endTag + 1)));
        pos = gt != nullptr ? static_cast<const char*>(gt) + 1 : state.lineEnd;
        tokenEnd = pos;
        closed = true;
      } else {
        // The end tag begins a new output line.
        pos = endTag;
        tokenEnd = pos;
        state.breakPending = true;
      }
    }

    switch (state.tokenState) {
      case TS_SEMICOLON:
        pos = breakBeforeRest(state, pos);
        state.tokenState = TS_NONE;
        if (state.statementIndent != 0) --state.statementIndent;
        break;
      case TS_OPEN_BRACE:
        state.tokenState = TS_NONE;
        // A brace that begins a line stands one level out, with the line
        // that opened the statement.
        if (state.atLineStart) state.dedentPending = true;
        ++braceDepth;
        if (state.statementIndent != 0) --state.statementIndent;
        pos = breakBeforeRest(state, pos);
        break;
      case TS_CLOSE_BRACE:
        state.tokenState = TS_NONE;
        // Lowered before the indentation is written, so "}" stands at the
        // outer level.
        --braceDepth;
        pos = breakBeforeRest(state, pos);
        break;
      default:
        break;
    }

    if (state.atLineStart) {
      if (keepLayout) {
        copyLeadingBlanks(state);
      } else {
        const int64_t extra = closed ? 0 : state.statementIndent + braceDepth;
        if (!verbatim) {
          int64_t level = state.depth;
          if (server) {
            // Lines inside server braces stay aligned with the line that
            // opened the brace, whatever the markup between the blocks did.
            if (state.serverBraceDepth == 0) state.savedDepth = state.depth;
            level = closed ? state.depth : state.savedDepth;
          }
          if (state.tokenState != TS_BLOCK_COMMENT) {
            writeIndent(state, state.markupUnit, level, true);
          }
        }
        if (state.tokenState == TS_BLOCK_COMMENT) {
          // A line that a block comment runs through keeps its own blanks.
          copyLeadingBlanks(state);
        } else if (state.dedentPending) {
          state.dedentPending = false;
          writeIndent(state, state.scriptUnit, extra - 1, false);
        } else {
          writeIndent(state, state.scriptUnit, extra, false);
        }
      }
    }

    if (state.tokenState == TS_WORD) {
      if (holdsStatementKeyword(tokenStart, tokenEnd)) {
        ++state.statementIndent;
      } else if (state.atLineStart) {
        state.statementIndent = 0;
      }
    }

    state.out.write(tokenStart, tokenEnd);
    if (state.tokenState == TS_WORD || state.tokenState == TS_OTHER) state.tokenState = TS_NONE;
    state.atLineStart = false;

    if (closed) {
      state.markupState = MS_READY;
      // Line-break and dedent requests end with the block. Only keep-layout
      // mode leaves any behind (it never writes the breaks it is asked for);
      // dropping them lays the markup after the block out as in the other
      // modes.
      state.breakPending = false;
      state.dedentPending = false;
      // A block kept verbatim has closed: the markup's next output line ends
      // verbatim mode and is indented normally again.
      if (verbatim) state.verbatimMode = 1;
      break;
    }

    if (state.breakPending && !keepLayout) {
      writeLineBreak(state);
      state.breakPending = false;
      state.atLineStart = true;
    }
  }
  return pos;
}

}  // namespace tagloom
