// Script block layout; see script_layout.h.
#include "format/script_layout.h"

#include <cstring>

#include "format/script_lexer.h"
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
const char* findEndTag(LineContext& line, const char* rest, CodeBlock block) {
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

// Just after the ">" of the end tag at `endTag`, or the line's end.
const char* afterEndTagAt(const FormatContext& c, const char* endTag) {
  const void* gt = std::memchr(endTag + 1, '>', static_cast<size_t>(c.line.end - (endTag + 1)));
  return gt != nullptr ? static_cast<const char*>(gt) + 1 : c.line.end;
}

// Back to markup after the end of a block. Line-break and dedent requests
// end with the block: only keep-layout mode leaves any behind (it never
// writes the breaks it is asked for), and dropping them lays the markup
// after the block out as in the other modes. A block kept verbatim has
// closed: the markup's next output line ends verbatim mode and is indented
// normally again.
void leaveBlock(FormatContext& c, CodeBlock block) {
  LayoutState& s = c.state;
  s.markupState = MarkupState::Ready;
  s.breakPending = false;
  s.dedentPending = false;
  if (block == CodeBlock::Server ? c.settings.verbatimServer : c.settings.verbatimScript) {
    s.verbatim = Verbatim::Closed;
  }
}

// The markup level of a code line, written unless the line runs through a
// block comment or the block is kept verbatim.
void writeMarkupLevel(FormatContext& c, CodeBlock block, bool closed, bool inComment) {
  LayoutState& s = c.state;
  const bool server = block == CodeBlock::Server;
  // A block whose opener is in the verbatim list keeps its lines free of
  // the markup level.
  if (server ? c.settings.verbatimServer : c.settings.verbatimScript) return;
  int64_t level = s.depth;
  if (server) {
    // Lines inside server braces stay aligned with the line that opened
    // the brace, whatever the markup between the blocks did.
    if (s.serverBraceDepth == 0) s.savedDepth = s.depth;
    level = closed ? s.depth : s.savedDepth;
  }
  if (!inComment) writeIndent(c, c.settings.markupUnit, level, true);
}

// Whether the next byte read is inside a block comment outside a parenthesis
// group (a group's lines are indented like code).
bool inBlockComment(const LexerState& lexer) {
  return lexer.open == LiteralKind::BlockComment && !lexer.inGroup();
}

// The indentation of an output line that begins with a token. `inComment`:
// the line begins inside a block comment, which may close on it.
void writeCodeIndent(FormatContext& c, CodeBlock block, bool closed, bool inComment) {
  LayoutState& s = c.state;
  if (c.settings.scriptUnit.keepsLayout()) {
    copyLeadingBlanks(c);
    return;
  }
  const int64_t braceDepth = block == CodeBlock::Server ? s.serverBraceDepth : s.scriptBraceDepth;
  const int64_t extra = closed ? 0 : s.statementIndent + braceDepth;
  // Also the line whose first token opens a block comment that does not
  // close on it.
  inComment = inComment || inBlockComment(s.lexer);
  writeMarkupLevel(c, block, closed, inComment);
  if (inComment) {
    // A line that a block comment runs through, or ends on, keeps its own
    // blanks: a docblock's closing line stays aligned with its other lines.
    copyLeadingBlanks(c);
  } else {
    writeIndent(c, c.settings.scriptUnit, s.dedentPending ? extra - 1 : extra, false);
    s.dedentPending = false;
  }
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
  writeKept(c, begin, end);
  if (c.literals != nullptr) c.literals->append(begin, end);
}

// A line that ends inside a literal keeps its trailing bytes; the line break
// written after it is the literal's own.
void keepLiteralLineEnd(FormatContext& c) {
  writeLiteralBytes(c, c.line.end, endBeforeLineBreak(c));
  if (c.literals != nullptr) c.literals->append(c.state.crlfLineEnds ? "\r\n" : "\n");
}

// The walk over the code of one line, up to the block's end tag or the end
// of the line: tokens come from the lexer, and only this walk writes.
template <Language L>
class CodeLayout {
 public:
  static constexpr CodeBlock kBlock = L == Language::Script ? CodeBlock::Script : CodeBlock::Server;

  CodeLayout(FormatContext& c, const char* rest)
      : c_(c),
        s_(c.state),
        endTag_(findEndTag(c.line, rest, kBlock)),
        lexer_(c.state.lexer, c.line, trimSet(c, rest)),
        // A line that begins inside a literal keeps its own bytes: no
        // indentation is computed for it. One that begins inside a block
        // comment keeps its own leading blanks.
        lineBeginsInLiteral_(c.state.atLineStart && c.state.lexer.insideLiteral()),
        lineBeginsInComment_(c.state.atLineStart && inBlockComment(c.state.lexer)) {
    // A script element's code ends at its end tag wherever that stands, as
    // browsers end it: the code is read as if the line ended there.
    if (L == Language::Script && endTag_ != nullptr) fullEnd_ = c.line.shortenTo(endTag_);
    codeEnd_ = c.line.end;
  }

  const char* run() {
    while (lexer_.position() < c_.line.end && !closed_) step();
    if (fullEnd_ != nullptr) return closeAtScriptEnd();
    if (!closed_ && s_.lexer.insideLiteral()) keepLiteralLineEnd(c_);
    return lexer_.position();
  }

 private:
  // One token: where it ends, what it does to the levels, then its
  // indentation and bytes.
  void step() {
    cut_ = false;
    const Token token = lexer_.next();
    const char* tokenEnd = L == Language::Php ? endAtEndTag(token) : token.end;
    if (!s_.lexer.continues()) applyStructure(token.kind);
    indentLine(token.begin);
    if (token.kind == TokenKind::Word) noteKeyword(token.begin, tokenEnd);
    writeToken(token, tokenEnd);
    s_.atLineStart = false;
    if (closed_) {
      closeBlock();
    } else if (s_.breakPending && !c_.settings.scriptUnit.keepsLayout()) {
      endOutputLine(c_);
    }
  }

  // Writes the token through tokenEnd. One that ends inside a literal (a
  // string cut at the end tag) keeps the blanks at its end, which are the
  // literal's; other blanks at the end of an output line are dropped.
  void writeToken(const Token& token, const char* tokenEnd) {
    const bool endsInLiteral =
        token.literalFrom != nullptr && !token.literalIsComment && token.literalFrom < tokenEnd;
    // The literal log takes the output position: blanks held back before
    // the token go out first.
    if (endsInLiteral) writeHeldBlanks(c_);
    if (c_.literals != nullptr) logLiteralPart(token, tokenEnd);
    if (endsInLiteral) {
      writeKept(c_, token.begin, tokenEnd);
    } else {
      writePlaced(c_, token.begin, tokenEnd);
    }
  }

  // Where a server block's token ends: at the block's "?>" when the token
  // reaches it. The token that starts at the "?>" takes it and closes the
  // block; one that starts before it is cut there, and the "?>" begins a
  // new output line.
  const char* endAtEndTag(const Token& token) {
    // A "?>" behind the current position, which never moves back, ends
    // nothing.
    if (endTag_ != nullptr && endTag_ < token.begin) endTag_ = nullptr;
    skipEndTagInLiteral(token);
    // Tokens still inside a string or comment, and braces, are never cut at
    // an end tag. (A group ends at the "?>" that ends the code.)
    const bool cuttable = !s_.lexer.continues() && token.kind != TokenKind::OpenBrace &&
                          token.kind != TokenKind::CloseBrace;
    if (endTag_ == nullptr || endTag_ > token.end || !cuttable) return token.end;
    if (token.begin == endTag_) {
      lexer_.moveTo(afterEndTag());
      closed_ = true;
    } else {
      lexer_.moveTo(endTag_);
      cut_ = true;
      s_.breakPending = true;
    }
    return lexer_.position();
  }

  // After the end tag's ">" ("?>" or "</script ... >"), or the line's end.
  const char* afterEndTag() const { return afterEndTagAt(c_, endTag_); }

  // A "?>" inside a string, template literal, heredoc or block comment of a
  // server block is not its end tag: the search goes on after the token
  // that holds it. A group's piece ends before the "?>" that ends the code,
  // so one inside the piece stands in a comment the piece passed over.
  void skipEndTagInLiteral(const Token& token) {
    const char* from = token.kind == TokenKind::Group ? token.begin : token.literalFrom;
    if (endTag_ != nullptr && from != nullptr && endTag_ >= from && endTag_ < token.end) {
      endTag_ = findEndTag(c_.line, token.end, kBlock);
    }
  }

  int64_t& braceDepth() { return kBlock == CodeBlock::Server ? s_.serverBraceDepth : s_.scriptBraceDepth; }

  // ";", "{" and "}" change the levels and send the rest of the line to a
  // new output line.
  void applyStructure(TokenKind kind) {
    switch (kind) {
      case TokenKind::Semicolon:
        if (s_.statementIndent != 0) --s_.statementIndent;
        break;
      case TokenKind::OpenBrace:
        // A brace that begins a line stands one level out, with the line
        // that opened the statement.
        if (s_.atLineStart) s_.dedentPending = true;
        ++braceDepth();
        if (s_.statementIndent != 0) --s_.statementIndent;
        break;
      case TokenKind::CloseBrace:
        // Lowered before the indentation is written, so "}" stands at the
        // outer level.
        --braceDepth();
        break;
      default:
        return;
    }
    lexer_.moveTo(breakBeforeRest(c_, lexer_.position()));
    // The blanks before a script's end tag stay code: the code's end does
    // not move.
    c_.line.end = codeEnd_;
  }

  void indentLine(const char* tokenStart) {
    if (!s_.atLineStart) return;
    if (lineBeginsInLiteral_) {
      writeLiteralBytes(c_, c_.line.start, tokenStart);
      lineBeginsInLiteral_ = false;
    } else {
      writeCodeIndent(c_, kBlock, closed_, lineBeginsInComment_);
      lineBeginsInComment_ = false;
    }
  }

  // A word run with a statement keyword owes the next line a level; any
  // other word run that begins a line pays the owed levels back.
  void noteKeyword(const char* begin, const char* end) {
    if (holdsStatementKeyword(begin, end)) {
      ++s_.statementIndent;
    } else if (s_.atLineStart) {
      s_.statementIndent = 0;
    }
  }

  // Tells the literal log about the literal part of the token about to be
  // written at the current output position.
  void logLiteralPart(const Token& token, const char* tokenEnd) {
    LiteralLog& log = *c_.literals;
    if (closed_) {
      log.end();
      return;
    }
    const char* from = token.literalFrom;
    if (from != nullptr && !token.literalIsComment && from < tokenEnd) {
      if (!log.open) log.begin(c_.out.position() + static_cast<uint64_t>(from - token.begin));
      log.append(from, tokenEnd);
    }
    if (cut_ || !s_.lexer.insideLiteral()) log.end();
  }

  // The end of a script element's code at its end tag: what the code left
  // open (a string, template, regular expression, comment or group) ends
  // there. The end tag goes through its ">" on an output line of its own;
  // the markup goes on after it.
  const char* closeAtScriptEnd() {
    c_.line.lengthen(fullEnd_);
    s_.lexer = LexerState{};
    if (c_.literals != nullptr) c_.literals->end();
    if (!s_.atLineStart && !c_.settings.scriptUnit.keepsLayout()) endOutputLine(c_);
    closed_ = true;
    lineBeginsInLiteral_ = false;
    lineBeginsInComment_ = false;
    indentLine(endTag_);
    const char* after = afterEndTag();
    writePlaced(c_, endTag_, after);
    s_.atLineStart = false;
    closeBlock();
    return after;
  }

  void closeBlock() {
    // The next block starts with no code before it.
    s_.lexer.startBlock();
    if (kBlock == CodeBlock::Script) s_.lexer.braces.clear();
    leaveBlock(c_, kBlock);
  }

  FormatContext& c_;
  LayoutState& s_;
  const char* endTag_;
  CodeLexer<L> lexer_;
  bool lineBeginsInLiteral_;
  bool lineBeginsInComment_;
  // The line's end while a script element's code before its end tag is
  // read, and where the code ends meanwhile.
  const char* fullEnd_ = nullptr;
  const char* codeEnd_ = nullptr;
  bool closed_ = false;
  bool cut_ = false;
};

}  // namespace

void keepBlankLineInsideLiteral(FormatContext& c) {
  if ((c.state.markupState != MarkupState::Script && c.state.markupState != MarkupState::Server) ||
      !c.state.lexer.insideLiteral()) {
    return;
  }
  writeLiteralBytes(c, c.line.start, endBeforeLineBreak(c));
  if (c.literals != nullptr) c.literals->append(c.state.crlfLineEnds ? "\r\n" : "\n");
}

namespace {

// Kept content written as read: a literal of its own for the check.
void writeKeptContent(FormatContext& c, const char* begin, const char* end) {
  if (begin == end) return;
  if (c.literals != nullptr) c.literals->begin(c.out.position());
  writeLiteralBytes(c, begin, end);
  if (c.literals != nullptr) c.literals->end();
}

}  // namespace

const char* emitKeptScriptSegment(FormatContext& c, const char* rest) {
  LayoutState& s = c.state;
  const char* endTag = c.line.scriptEnd.find(rest, c.line.end);
  const char* contentEnd = endTag != nullptr ? endTag : c.line.end;
  if (s.atLineStart) {
    if (rest == c.line.textStart && rest != contentEnd) {
      // A line of the content keeps its own blanks.
      rest = c.line.start;
    } else {
      // The end tag, or content the layout moved to a line of its own
      // (after a listed start tag), stands where an end tag of code would.
      writeCodeIndent(c, CodeBlock::Script, true, false);
    }
  }
  writeKeptContent(c, rest, contentEnd);
  s.atLineStart = false;
  if (endTag == nullptr) return c.line.end;
  const char* after = afterEndTagAt(c, endTag);
  c.out.write(endTag, after);
  leaveBlock(c, CodeBlock::Script);
  return after;
}

const char* emitScriptSegment(FormatContext& c, const char* rest, CodeBlock block) {
  if (block == CodeBlock::Server) return CodeLayout<Language::Php>(c, rest).run();
  return CodeLayout<Language::Script>(c, rest).run();
}

}  // namespace tagloom
