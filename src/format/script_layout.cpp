// Script block layout; see script_layout.h.
#include "format/script_layout.h"

#include <cstring>

#include "format/script_scanner.h"
#include "format/text.h"

namespace tagloom {
namespace {

// A word run holding one of the keywords while, for, foreach, if, elseif,
// else or "else if", anywhere inside it, starts a statement that may owe the
// next line an extra level (so "format" and "gif" count). Every one of them
// holds "while", "for", "if" or "else".
bool holdsStatementKeyword(const char* begin, const char* end) {
  // One pass over the run, as word runs are the most frequent tokens.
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

// The end tag of the block in [rest, line end), or nullptr. An upper-case
// script end tag is taken only when no lower-case one is on the rest of the
// line.
const char* findEndTag(FormatContext& c, const char* rest, CodeBlock block) {
  LineContext& line = c.line;
  if (block == CodeBlock::Server) return line.serverClose.find(rest, line.end);
  return line.scriptEnd.find(rest, line.end);
}

// After ";", "{" or "}": what follows on the line goes to a new output line,
// without the blanks in front of it.
const char* breakBeforeRest(FormatContext& c, const char* pos) {
  if (pos >= c.line.end) return pos;
  c.state.breakPending = true;
  return trimSet(c, pos);
}

// The indentation of an output line that begins with a token.
void writeCodeIndent(FormatContext& c, CodeBlock block, bool closed) {
  LayoutState& s = c.state;
  const bool server = block == CodeBlock::Server;
  if (c.settings.scriptUnit.keepsLayout()) {
    copyLeadingBlanks(c);
    return;
  }
  const int64_t braceDepth = server ? s.serverBraceDepth : s.scriptBraceDepth;
  const int64_t extra = closed ? 0 : s.statementIndent + braceDepth;
  // A block whose opener is in the verbatim list keeps its lines free of
  // the markup level.
  const bool verbatim = server ? c.settings.verbatimServer : c.settings.verbatimScript;
  const bool inComment = s.tokenState == TokenState::BlockComment;
  if (!verbatim) {
    int64_t level = s.depth;
    if (server) {
      // Lines inside server braces stay aligned with the line that opened
      // the brace, whatever the markup between the blocks did.
      if (s.serverBraceDepth == 0) s.savedDepth = s.depth;
      level = closed ? s.depth : s.savedDepth;
    }
    if (!inComment) writeIndent(c, c.settings.markupUnit, level, true);
  }
  if (inComment) {
    // A line that a block comment runs through keeps its own blanks.
    copyLeadingBlanks(c);
  } else {
    writeIndent(c, c.settings.scriptUnit, s.dedentPending ? extra - 1 : extra, false);
    s.dedentPending = false;
  }
}

// A "?>" inside a string, template literal, heredoc or block comment of a
// server block is not its end tag: the search goes on after the token that
// holds it.
const char* endTagOutsideLiterals(FormatContext& c, const char* endTag, const char* tokenEnd) {
  const char* from = c.line.tokenLiteralFrom;
  if (endTag != nullptr && from != nullptr && endTag >= from && endTag < tokenEnd) {
    return findEndTag(c, tokenEnd, CodeBlock::Server);
  }
  return endTag;
}

// The end of the line as read, without the line feed (and the carriage
// return before it) that the line break written after the line stands for.
const char* endBeforeLineBreak(const FormatContext& c) {
  const char* end = c.line.rawEnd;
  if (end > c.line.start && end[-1] == '\n') {
    --end;
    if (c.state.crlfLineEnds && end > c.line.start && end[-1] == '\r') --end;
  }
  return end;
}

// Bytes of a literal that the layout writes as read: the blanks in front of a
// line that begins inside it, and the trailing blanks of a line that ends
// inside it.
void writeLiteralBytes(FormatContext& c, const char* begin, const char* end) {
  c.out.write(begin, end);
  if (c.literals != nullptr) c.literals->append(begin, end);
}

// A line that ends inside a literal keeps its trailing bytes; the line break
// written after it is the literal's own.
void keepLiteralLineEnd(FormatContext& c) {
  writeLiteralBytes(c, c.line.end, endBeforeLineBreak(c));
  if (c.literals != nullptr) c.literals->append(c.state.crlfLineEnds ? "\r\n" : "\n");
}

// Tells the literal log about the literal part of the token about to be
// written at the current output position.
void logLiteralPart(FormatContext& c, const char* tokenStart, const char* tokenEnd, bool endsHere) {
  LiteralLog& log = *c.literals;
  const char* from = c.line.tokenLiteralFrom;
  if (from != nullptr && !c.line.tokenLiteralIsComment && from < tokenEnd) {
    if (!log.open) log.begin(c.out.position() + static_cast<uint64_t>(from - tokenStart));
    log.append(from, tokenEnd);
  }
  if (endsHere || !insideLiteral(c.state.tokenState)) log.end();
}

}  // namespace

void keepBlankLineInsideLiteral(FormatContext& c) {
  if ((c.state.markupState != MarkupState::Script && c.state.markupState != MarkupState::Server) ||
      !insideLiteral(c.state.tokenState)) {
    return;
  }
  writeLiteralBytes(c, c.line.start, endBeforeLineBreak(c));
  if (c.literals != nullptr) c.literals->append(c.state.crlfLineEnds ? "\r\n" : "\n");
}

const char* emitScriptSegment(FormatContext& c, const char* rest, CodeBlock block) {
  LayoutState& s = c.state;
  const bool server = block == CodeBlock::Server;
  const bool keepLayout = c.settings.scriptUnit.keepsLayout();
  const bool verbatim = server ? c.settings.verbatimServer : c.settings.verbatimScript;
  int64_t& braceDepth = server ? s.serverBraceDepth : s.scriptBraceDepth;
  bool closed = false;

  const char* endTag = findEndTag(c, rest, block);
  const char* pos = trimSet(c, rest);
  // A line that begins inside a literal keeps its own bytes: no indentation
  // is computed for it.
  bool lineBeginsInLiteral = s.atLineStart && insideLiteral(s.tokenState);

  while (pos < c.line.end) {
    const char* tokenStart = pos;
    pos = scanScriptToken(c, pos);
    const char* tokenEnd = pos;
    bool cut = false;

    // An end tag that earlier tokens of this line passed over (inside a
    // parenthesis group that closed after it) lies behind the current
    // position, which never moves back: it no longer ends the block, and
    // the block goes on to the next line as for an end tag inside a group
    // left open.
    if (endTag != nullptr && endTag < tokenStart) endTag = nullptr;
    if (server) endTag = endTagOutsideLiterals(c, endTag, tokenEnd);

    // Tokens still inside a string, group or comment, and braces, are never
    // cut at an end tag.
    if (endTag != nullptr && endTag <= pos && mayBeCut(s.tokenState)) {
      if (tokenStart == endTag) {
        const void* gt = std::memchr(endTag + 1, '>', static_cast<size_t>(c.line.end - (endTag + 1)));
        pos = gt != nullptr ? static_cast<const char*>(gt) + 1 : c.line.end;
        closed = true;
      } else {
        // The end tag begins a new output line.
        pos = endTag;
        cut = true;
        s.breakPending = true;
      }
      tokenEnd = pos;
    }

    switch (s.tokenState) {
      case TokenState::Semicolon:
        pos = breakBeforeRest(c, pos);
        s.tokenState = TokenState::None;
        if (s.statementIndent != 0) --s.statementIndent;
        break;
      case TokenState::OpenBrace:
        s.tokenState = TokenState::None;
        // A brace that begins a line stands one level out, with the line
        // that opened the statement.
        if (s.atLineStart) s.dedentPending = true;
        ++braceDepth;
        if (s.statementIndent != 0) --s.statementIndent;
        pos = breakBeforeRest(c, pos);
        break;
      case TokenState::CloseBrace:
        s.tokenState = TokenState::None;
        // Lowered before the indentation is written, so "}" stands at the
        // outer level.
        --braceDepth;
        pos = breakBeforeRest(c, pos);
        break;
      default:
        break;
    }

    if (s.atLineStart && lineBeginsInLiteral) {
      writeLiteralBytes(c, c.line.start, tokenStart);
      lineBeginsInLiteral = false;
    } else if (s.atLineStart) {
      writeCodeIndent(c, block, closed);
    }

    if (s.tokenState == TokenState::Word) {
      if (holdsStatementKeyword(tokenStart, tokenEnd)) {
        ++s.statementIndent;
      } else if (s.atLineStart) {
        s.statementIndent = 0;
      }
    }

    if (c.literals != nullptr) {
      if (closed) {
        c.literals->end();
      } else {
        logLiteralPart(c, tokenStart, tokenEnd, cut);
      }
    }
    c.out.write(tokenStart, tokenEnd);
    if (s.tokenState == TokenState::Word || s.tokenState == TokenState::Other) s.tokenState = TokenState::None;
    s.atLineStart = false;

    if (closed) {
      s.markupState = MarkupState::Ready;
      // The next block starts with no code before it.
      s.operandExpected = true;
      // Line-break and dedent requests end with the block. Only keep-layout
      // mode leaves any behind (it never writes the breaks it is asked for);
      // dropping them lays the markup after the block out as in the other
      // modes.
      s.breakPending = false;
      s.dedentPending = false;
      // A block kept verbatim has closed: the markup's next output line ends
      // verbatim mode and is indented normally again.
      if (verbatim) s.verbatim = Verbatim::Closed;
      break;
    }

    if (s.breakPending && !keepLayout) endOutputLine(c);
  }
  if (!closed && insideLiteral(s.tokenState)) keepLiteralLineEnd(c);
  return pos;
}

}  // namespace tagloom
