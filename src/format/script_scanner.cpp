// Script token scanner; see script_scanner.h.
//
// Script elements hold JavaScript and server blocks hold PHP: the two differ
// in what the scanner must know to keep their literals and comments whole.
// Only script elements have regular expressions, "<!--" and "-->" comments,
// and strings that may hold a whole server block; only server blocks have
// "#" comments and heredocs.
#include "format/script_scanner.h"

#include "format/byte_search.h"
#include "format/next_marker.h"
#include "format/text.h"
#include "format/script_literals.h"
#include "format/server_block_end.h"

namespace tagloom {
namespace {

bool inServerBlock(const FormatContext& c) { return c.state.markupState == MarkupState::Server; }

// An operator run takes in everything up to a letter, a digit or one of the
// bytes that begin or end another kind of token. Blanks and bytes of 128 and
// above stay in the run.
bool endsOperatorRun(char c) {
  if (isLetter(c) || isDigit(c)) return true;
  switch (c) {
    case '_':
    case '{':
    case '}':
    case '(':
    case ')':
    case ';':
    case '"':
    case '\'':
    case '/':
    case '`':
      return true;
    default:
      return false;
  }
}

// "-->" that begins the code of its input line: a line comment in a script.
bool startsCloseComment(const FormatContext& c, const char* p) {
  if (!startsWithText(p, c.line.end, "-->")) return false;
  const char* s = c.line.start;
  while (s < p && isBlank(*s)) ++s;
  return s == p;
}

// A "#" or "<" at `p` that begins what an operator run stops before: a PHP
// comment or heredoc in a server block, "<!--" in a script element.
bool startsCommentOrHeredoc(FormatContext& c, const char* p) {
  const char* end = c.line.end;
  if (inServerBlock(c)) {
    if (*p == '#') return startsHashComment(p, end);
    return readHeredocOpener(p, end, c.state.heredocLabel);
  }
  return *p == '<' && startsWithText(p, end, "<!--");
}

// A literal is an operand: a "/" after it divides.
void markLiteral(FormatContext& c, const char* from) {
  c.line.tokenLiteralFrom = from;
  c.line.tokenLiteralIsComment = false;
  c.state.operandExpected = false;
}

void markComment(FormatContext& c, const char* from) {
  c.line.tokenLiteralFrom = from;
  c.line.tokenLiteralIsComment = true;
}

// In a script element a string may hold a server block ("<?php echo $x;
// ?>") that the server fills in before the script runs: its code, quotes
// included, is the server's, so the string goes on after the block's "?>".
// The position after the string's closing quote, or nullptr.
const char* closingQuoteInScript(FormatContext& c, const char* from, char quote) {
  const char* end = c.line.end;
  LineContext::LiteralEnds& ends = c.line.scannerEnds;
  for (const char* q = from;;) {
    const char* after = ends.quote(quote).after(c.line.start, q, end);
    // The first "<?" of the string, before its closing quote.
    const char* opener = ends.serverOpen.find(q, end);
    if (opener == nullptr || (after != nullptr && opener + 2 > after - 1)) return after;
    const char* blockEnd = findServerBlockEnd(c, opener + 2);
    if (blockEnd == nullptr) return after;
    q = blockEnd + 2;
  }
}

const char* continueTemplate(FormatContext& c, const char* from, TokenState stateWhenClosed);

// Continues a string from `from`: the token ends after the first quote that
// is not escaped. Unclosed, the string takes the rest of the line and the
// state stays as it is.
const char* continueString(FormatContext& c, const char* from, char quote,
                           TokenState stateWhenClosed) {
  const char* end = c.line.end;
  const bool script = c.state.markupState == MarkupState::Script;
  const char* after =
      script ? closingQuoteInScript(c, from, quote) : c.line.scannerEnds.quote(quote).after(c.line.start, from, end);
  if (!script && quote == '"') {
    // A PHP string whose expression ("{$a["k"]}") comes before its closing
    // quote is read with the frames of a template literal.
    if (opensPhpExpression(c.line.scannerEnds, c.line.start, from, after, end)) {
      c.state.templateFrames.assign(1, kPhpDqText);
      c.state.tokenState = stateWhenClosed == TokenState::Parens ? TokenState::ParenTemplate : TokenState::Template;
      return continueTemplate(c, from, stateWhenClosed);
    }
  }
  if (after == nullptr) return end;
  c.state.tokenState = stateWhenClosed;
  return after;
}

// Continues the template literal of c.state.templateFrames from `from`.
const char* continueTemplate(FormatContext& c, const char* from, TokenState stateWhenClosed) {
  const char* after = runTemplate(c.state.templateFrames, from, c.line.end);
  if (c.state.templateFrames.empty()) c.state.tokenState = stateWhenClosed;
  return after;
}

// Opens the frames of a template literal whose backtick was just read.
void openTemplate(FormatContext& c) { c.state.templateFrames.assign(1, kTemplateText); }

// A line of a heredoc body: the whole line, or, on the closing line (the
// identifier after the line's blanks, followed by a byte that cannot go on
// an identifier), the identifier, after which the code goes on.
const char* continueHeredoc(FormatContext& c, const char* from, TokenState stateWhenClosed) {
  const char* end = c.line.end;
  const char* q = from;
  while (q < end && isBlank(*q)) ++q;
  const std::string& label = c.state.heredocLabel;
  if (startsWithText(q, end, label)) {
    const char* after = q + label.size();
    if (after == end || !isWordByte(*after)) {
      c.state.tokenState = stateWhenClosed;
      return after;
    }
  }
  return end;
}

// Continues a block comment from `from`, looking for its "*/".
const char* continueBlockComment(FormatContext& c, const char* from, TokenState stateWhenOpen,
                                 TokenState stateWhenClosed) {
  const char* close = c.line.scannerEnds.commentClose.find(from, c.line.end);
  if (close == nullptr) {
    c.state.tokenState = stateWhenOpen;
    return c.line.end;
  }
  c.state.tokenState = stateWhenClosed;
  return close + 2;
}

// The first byte in [p, end) that a parenthesis group acts on, or end:
// parentheses, quotes, backticks and "/" everywhere; "#" and "<" also in a
// server block. Groups often hold long runs of other bytes (calls with many
// arguments).
template <bool Server>
inline const char* nextGroupMark(const char* p, const char* end) {
  if constexpr (Server) {
    return skipToAny<'(', ')', '"', '\'', '`', '/', '#', '<'>(p, end);
  } else {
    return skipToAny<'(', ')', '"', '\'', '`', '/'>(p, end);
  }
}

// Continues a parenthesis group from `from`. A quote, a backtick, the "/"
// of a regular expression and the "/*" of a block comment end the token
// right after them, so the literal or comment inside the group is read as a
// token of its own; a line comment, or a heredoc opener, takes the rest of
// the line into the group.
template <bool Server>
const char* continueGroupOf(FormatContext& c, const char* from) {
  const char* end = c.line.end;
  for (const char* q = nextGroupMark<Server>(from, end); q < end; q = nextGroupMark<Server>(q + 1, end)) {
    switch (*q) {
      case '(':
        ++c.state.parenDepth;
        break;
      case ')':
        if (--c.state.parenDepth == 0) {
          c.state.tokenState = TokenState::None;
          c.state.operandExpected = false;
          return q + 1;
        }
        break;
      case '"':
        c.state.tokenState = TokenState::ParenDq;
        markLiteral(c, q);
        return q + 1;
      case '\'':
        c.state.tokenState = TokenState::ParenSq;
        markLiteral(c, q);
        return q + 1;
      case '`':
        c.state.tokenState = TokenState::ParenTemplate;
        openTemplate(c);
        markLiteral(c, q);
        return q + 1;
      case '/': {
        const char next = end - q >= 2 ? q[1] : '\0';
        if (next == '/') {
          c.state.operandExpected = expectsOperandAfter(from, q, c.state.operandExpected);
          c.state.tokenState = TokenState::Parens;
          return end;
        }
        if (next == '*') {
          c.state.operandExpected = expectsOperandAfter(from, q, c.state.operandExpected);
          c.state.tokenState = TokenState::ParenBlockComment;
          markComment(c, q);
          return q + 2;
        }
        if (!Server && expectsOperandAfter(from, q, c.state.operandExpected) &&
            c.line.scannerEnds.regex.after(c.line.start, q + 1, end) != nullptr) {
          c.state.tokenState = TokenState::ParenRegex;
          markLiteral(c, q);
          return q + 1;
        }
        break;
      }
      case '#':
        if (Server && startsHashComment(q, end)) {
          c.state.tokenState = TokenState::Parens;
          return end;
        }
        break;
      case '<':
        if (Server && readHeredocOpener(q, end, c.state.heredocLabel)) {
          c.state.tokenState = TokenState::ParenHeredoc;
          markLiteral(c, q);
          return end;
        }
        break;
      default:
        break;
    }
  }
  c.state.operandExpected = expectsOperandAfter(from, end, c.state.operandExpected);
  c.state.tokenState = TokenState::Parens;
  return end;
}

const char* continueGroup(FormatContext& c, const char* from) {
  return inServerBlock(c) ? continueGroupOf<true>(c, from) : continueGroupOf<false>(c, from);
}

// A line comment runs to the end of the line.
const char* lineComment(FormatContext& c, TokenState tokenState) {
  c.state.tokenState = tokenState;
  return c.line.end;
}

// A ";" keeps a comment that follows it (after blanks) in the same token, so
// the comment stays on the statement's line.
const char* scanSemicolon(FormatContext& c, const char* afterSemicolon) {
  const char* end = c.line.end;
  const char* r = afterSemicolon;
  while (r < end && isBlank(*r)) ++r;
  c.state.tokenState = TokenState::Semicolon;
  c.state.operandExpected = true;
  if (end - r >= 2 && r[0] == '/' && r[1] == '/') return end;
  if (r < end && (inServerBlock(c) ? startsHashComment(r, end) : startsWithText(r, end, "<!--"))) {
    return end;
  }
  if (end - r >= 2 && r[0] == '/' && r[1] == '*') {
    markComment(c, r);
    const char* close = c.line.scannerEnds.commentClose.find(r + 2, end);
    if (close != nullptr) return close + 2;
    c.state.tokenState = TokenState::BlockComment;
    return end;
  }
  return afterSemicolon;
}

const char* startToken(FormatContext& c, const char* p) {
  const char* end = c.line.end;
  const char* q = p + 1;
  const bool server = inServerBlock(c);
  c.state.parenDepth = 0;
  const char first = *p;
  if (isBlank(first)) {
    while (q < end && isBlank(*q)) ++q;
    c.state.tokenState = TokenState::None;
    return q;
  }
  switch (first) {
    case '{':
      c.state.tokenState = TokenState::OpenBrace;
      c.state.operandExpected = true;
      return q;
    case '}':
      c.state.tokenState = TokenState::CloseBrace;
      c.state.operandExpected = true;
      return q;
    case '"':
    case '\'':
      c.state.tokenState = first == '"' ? TokenState::DqString : TokenState::SqString;
      c.state.operandExpected = false;
      markLiteral(c, p);
      return continueString(c, q, first, TokenState::None);
    case '`':
      c.state.tokenState = TokenState::Template;
      c.state.operandExpected = false;
      markLiteral(c, p);
      openTemplate(c);
      return continueTemplate(c, q, TokenState::None);
    case '(':
      c.state.parenDepth = 1;
      c.state.operandExpected = true;
      return continueGroup(c, q);
    case '/':
      if (q < end && *q == '/') return lineComment(c, TokenState::None);
      if (q < end && *q == '*') {
        // The search for "*/" starts at the "*", so "/*/" is a whole comment.
        markComment(c, p);
        return continueBlockComment(c, q, TokenState::BlockComment, TokenState::None);
      }
      if (!server && c.state.operandExpected) {
        if (const char* after = c.line.scannerEnds.regex.after(c.line.start, q, end)) {
          c.state.tokenState = TokenState::None;
          c.state.operandExpected = false;
          markLiteral(c, p);
          return after;
        }
      }
      c.state.tokenState = TokenState::Other;
      c.state.operandExpected = false;
      return q;
    case ';':
      return scanSemicolon(c, q);
    case '#':
      if (server && startsHashComment(p, end)) return lineComment(c, TokenState::None);
      break;
    case '<':
      if (server ? readHeredocOpener(p, end, c.state.heredocLabel) : startsWithText(p, end, "<!--")) {
        if (!server) return lineComment(c, TokenState::None);
        c.state.tokenState = TokenState::Heredoc;
        c.state.operandExpected = false;
        markLiteral(c, p);
        return end;
      }
      break;
    case '-':
      if (!server && startsCloseComment(c, p)) return lineComment(c, TokenState::None);
      break;
    default:
      break;
  }
  if (isWordByte(first)) {
    while (q < end && (isWordByte(*q) || isBlank(*q))) ++q;
    c.state.tokenState = TokenState::Word;
  } else {
    while (q < end && !endsOperatorRun(*q) &&
           !((*q == '#' || *q == '<') && startsCommentOrHeredoc(c, q))) {
      ++q;
    }
    c.state.tokenState = TokenState::Other;
  }
  if (!server) c.state.operandExpected = expectsOperandAfter(p, q, c.state.operandExpected);
  return q;
}

}  // namespace

bool insideLiteral(TokenState tokenState) {
  switch (tokenState) {
    case TokenState::DqString:
    case TokenState::SqString:
    case TokenState::Template:
    case TokenState::Heredoc:
    case TokenState::ParenDq:
    case TokenState::ParenSq:
    case TokenState::ParenTemplate:
    case TokenState::ParenHeredoc:
    case TokenState::ParenRegex:
      return true;
    default:
      return false;
  }
}

const char* scanScriptToken(FormatContext& c, const char* p) {
  c.line.tokenLiteralFrom = nullptr;
  c.line.tokenLiteralIsComment = false;
  switch (c.state.tokenState) {
    case TokenState::None:
      return startToken(c, p);
    case TokenState::Parens:
      return continueGroup(c, p);
    case TokenState::BlockComment:
      markComment(c, p);
      return continueBlockComment(c, p, TokenState::BlockComment, TokenState::None);
    case TokenState::ParenBlockComment:
      markComment(c, p);
      return continueBlockComment(c, p, TokenState::ParenBlockComment, TokenState::Parens);
    default:
      break;
  }
  if (!insideLiteral(c.state.tokenState)) return p;
  markLiteral(c, p);
  switch (c.state.tokenState) {
    case TokenState::DqString:
      return continueString(c, p, '"', TokenState::None);
    case TokenState::SqString:
      return continueString(c, p, '\'', TokenState::None);
    case TokenState::ParenDq:
      return continueString(c, p, '"', TokenState::Parens);
    case TokenState::ParenSq:
      return continueString(c, p, '\'', TokenState::Parens);
    case TokenState::Template:
      return continueTemplate(c, p, TokenState::None);
    case TokenState::ParenTemplate:
      return continueTemplate(c, p, TokenState::Parens);
    case TokenState::Heredoc:
      return continueHeredoc(c, p, TokenState::None);
    case TokenState::ParenHeredoc:
      return continueHeredoc(c, p, TokenState::Parens);
    default: {  // TokenState::ParenRegex: it was seen to close on this line
      const char* after = c.line.scannerEnds.regex.after(c.line.start, p, c.line.end);
      c.state.tokenState = TokenState::Parens;
      return after != nullptr ? after : c.line.end;
    }
  }
}

}  // namespace tagloom
