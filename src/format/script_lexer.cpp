// The code lexers; see script_lexer.h.
//
// Script elements hold JavaScript and server blocks hold PHP. They differ
// only in their literals and comments, and each language says which it has
// in one table, kRules below: the byte that may open the literal, the test
// of its opener, the reader that goes on inside it, and how it ends. The
// bytes an operator run stops at, the bytes a parenthesis group acts on and
// the bytes the search for a server block's end stops at all come from that
// table. Adding a kind of literal is a row and its reader.
#include "format/script_lexer.h"

#include <array>
#include <utility>

#include "format/byte_search.h"
#include "format/script_literals.h"
#include "format/server_block_end.h"

namespace tagloom {
namespace {

// How a literal ends.
enum class Ends : uint8_t {
  AtCloser,    // at its closing bytes, on this line or a later one
  OnThisLine,  // at its closing bytes, which must be on the line for it to open
  AtLineEnd,   // with the line (a line comment)
};

// Whether an operator run stops before the literal's first byte.
enum class RunStop : uint8_t {
  Never,        // the byte goes on the run
  Always,       // the byte always begins another token
  WhenItOpens,  // only where the literal opens
};

template <Language L>
struct LiteralRule {
  LiteralKind kind;
  char first;  // the byte that may open it
  // When the literal opens at p (which holds `first`), sets up what its
  // reader needs and returns where its opener ends; nullptr otherwise.
  // `codeFrom` is where the code read before p in the same token begins.
  const char* (*opens)(CodeLexer<L>& lexer, const char* p, const char* codeFrom);
  // Reads on inside the literal from `from`: returns the position after it
  // and leaves state().open None, or returns the line's end and leaves the
  // literal open. Null for line comments.
  const char* (*read)(CodeLexer<L>& lexer, const char* from);
  Ends ends;
  bool inGroups;  // read inside a parenthesis group; elsewhere its bytes are the group's
  RunStop stop;
  // At a token start, reading begins this many bytes before the end of the
  // opener ("/*/" is a whole comment, its "*/" found from the "*").
  uint8_t readsBack = 0;
};

// ---- Openers ---------------------------------------------------------------

template <Language L>
const char* opensAlone(CodeLexer<L>&, const char* p, const char*) {
  return p + 1;
}

template <Language L>
const char* opensTemplate(CodeLexer<L>& lexer, const char* p, const char*) {
  lexer.state().frames.start(FrameKind::TemplateText);
  return p + 1;
}

template <Language L, char Second>
const char* opensPair(CodeLexer<L>& lexer, const char* p, const char*) {
  return lexer.line().end - p >= 2 && p[1] == Second ? p + 2 : nullptr;
}

// A "/" where an operand is expected, whose expression closes on the line.
const char* opensRegex(ScriptLexer& lexer, const char* p, const char* codeFrom) {
  LineContext& line = lexer.line();
  if (!expectsOperandAfter(line.start, codeFrom, p, lexer.state().operandExpected)) return nullptr;
  return lexer.ends().regex.after(line.start, p + 1, line.end) != nullptr ? p + 1 : nullptr;
}

const char* opensHtmlComment(ScriptLexer& lexer, const char* p, const char*) {
  return startsWithText(p, lexer.line().end, "<!--") ? p + 4 : nullptr;
}

// "-->" that begins the code of its input line.
const char* opensCloseComment(ScriptLexer& lexer, const char* p, const char*) {
  const LineContext& line = lexer.line();
  if (!startsWithText(p, line.end, "-->")) return nullptr;
  const char* s = line.start;
  while (s < p && isBlank(*s)) ++s;
  return s == p ? p + 3 : nullptr;
}

// "#", but not the "#[" of an attribute.
const char* opensHashComment(PhpLexer& lexer, const char* p, const char*) {
  return lexer.line().end - p >= 2 && p[1] == '[' ? nullptr : p + 1;
}

// A heredoc or nowdoc opener takes the rest of its line.
const char* opensHeredoc(PhpLexer& lexer, const char* p, const char*) {
  return readHeredocOpener(p, lexer.line().end, lexer.state().heredocLabel) ? lexer.line().end : nullptr;
}

// "\u{" that begins a code point escape of an identifier ("\u{41}BC"):
// hex digits and "}" follow on the line.
const char* opensIdentifierEscape(ScriptLexer& lexer, const char* p, const char*) {
  const char* end = lexer.line().end;
  if (!startsWithText(p, end, "\\u{")) return nullptr;
  const char* q = p + 3;
  while (q < end && isHexDigit(*q)) ++q;
  return q > p + 3 && q < end && *q == '}' ? p + 3 : nullptr;
}

// ---- Readers ---------------------------------------------------------------

// The token ends at `after`, closing `kind`; or, when `after` is null, at
// the line's end with `kind` left open.
template <Language L>
const char* closeOrCarry(CodeLexer<L>& lexer, LiteralKind kind, const char* after) {
  if (after == nullptr) {
    lexer.state().open = kind;
    return lexer.line().end;
  }
  lexer.state().open = LiteralKind::None;
  return after;
}

// In a script element a string may hold a server block ("<?php echo $x;
// ?>") that the server fills in before the script runs: its code, quotes
// included, is the server's, so the string goes on after the block's "?>".
// The position after the string's closing quote, or nullptr.
const char* closingQuoteInScript(ScriptLexer& lexer, const char* from, char quote) {
  LineContext& line = lexer.line();
  LineContext::LiteralEnds& ends = lexer.ends();
  for (const char* q = from;;) {
    const char* after = ends.quote(quote).after(line.start, q, line.end);
    // The first "<?" of the string, before its closing quote.
    const char* opener = ends.serverOpen.find(q, line.end);
    if (opener == nullptr || (after != nullptr && opener + 2 > after - 1)) return after;
    const char* blockEnd = findServerBlockEnd(line, opener + 2);
    if (blockEnd == nullptr) return after;
    q = blockEnd + 2;
  }
}

template <Language L>
const char* readTemplate(CodeLexer<L>& lexer, const char* from) {
  TemplateFrames& frames = lexer.state().frames;
  const LineContext& line = lexer.line();
  const SubstitutionRegexes regexes{line.start, lexer.ends().regex};
  const char* after = runTemplate(frames, from, line.end, L == Language::Script ? &regexes : nullptr);
  lexer.state().open = frames.empty() ? LiteralKind::None : LiteralKind::Template;
  return after;
}

template <char Quote>
const char* readScriptString(ScriptLexer& lexer, const char* from) {
  const LiteralKind kind = Quote == '"' ? LiteralKind::DqString : LiteralKind::SqString;
  return closeOrCarry(lexer, kind, closingQuoteInScript(lexer, from, Quote));
}

const char* readPhpSqString(PhpLexer& lexer, const char* from) {
  LineContext& line = lexer.line();
  return closeOrCarry(lexer, LiteralKind::SqString, lexer.ends().sq.after(line.start, from, line.end));
}

// A PHP "..." string whose expression ("{$a["k"]}") comes before its
// closing quote is read with the frames of a template literal.
const char* readPhpDqString(PhpLexer& lexer, const char* from) {
  LineContext& line = lexer.line();
  LineContext::LiteralEnds& ends = lexer.ends();
  const char* after = ends.dq.after(line.start, from, line.end);
  if (opensPhpExpression(ends.braceDollar, ends.dollarBrace, line.start, from, after, line.end)) {
    lexer.state().frames.start(FrameKind::PhpStringText);
    return readTemplate(lexer, from);
  }
  return closeOrCarry(lexer, LiteralKind::DqString, after);
}

template <Language L>
const char* readBlockComment(CodeLexer<L>& lexer, const char* from) {
  const char* close = lexer.ends().commentClose.find(from, lexer.line().end);
  return closeOrCarry(lexer, LiteralKind::BlockComment, close != nullptr ? close + 2 : nullptr);
}

// The opener saw the expression close on this line.
const char* readRegex(ScriptLexer& lexer, const char* from) {
  LineContext& line = lexer.line();
  const char* after = lexer.ends().regex.after(line.start, from, line.end);
  lexer.state().open = LiteralKind::None;
  return after != nullptr ? after : line.end;
}

// The escape's hex digits and its "}", which the opener saw on the line.
const char* readIdentifierEscape(ScriptLexer& lexer, const char* from) {
  while (isHexDigit(*from)) ++from;
  lexer.state().open = LiteralKind::None;
  return from + 1;
}

// A line of a heredoc body: the whole line, or, on the closing line (the
// label after the line's blanks, followed by a byte that cannot go on an
// identifier), the label, after which the code goes on.
const char* readHeredoc(PhpLexer& lexer, const char* from) {
  const char* end = lexer.line().end;
  const char* q = from;
  while (q < end && isBlank(*q)) ++q;
  const std::string& label = lexer.state().heredocLabel;
  const char* after = nullptr;
  if (startsWithText(q, end, label) && (q + label.size() == end || !isWordByte(q[label.size()]))) {
    after = q + label.size();
  }
  return closeOrCarry(lexer, LiteralKind::Heredoc, after);
}

// ---- The tables -------------------------------------------------------------

template <Language L>
struct Rules;

// Rows with the same first byte stand together, tried in their order.
template <>
struct Rules<Language::Script> {
  using Rule = LiteralRule<Language::Script>;
  static constexpr Rule kRules[] = {
      {LiteralKind::DqString, '"', opensAlone, readScriptString<'"'>, Ends::AtCloser, true, RunStop::Always},
      {LiteralKind::SqString, '\'', opensAlone, readScriptString<'\''>, Ends::AtCloser, true, RunStop::Always},
      {LiteralKind::Template, '`', opensTemplate, readTemplate, Ends::AtCloser, true, RunStop::Always},
      {LiteralKind::LineComment, '/', opensPair<Language::Script, '/'>, nullptr, Ends::AtLineEnd, true,
       RunStop::Always},
      {LiteralKind::BlockComment, '/', opensPair<Language::Script, '*'>, readBlockComment, Ends::AtCloser, true,
       RunStop::Always, 1},
      {LiteralKind::Regex, '/', opensRegex, readRegex, Ends::OnThisLine, true, RunStop::Always},
      {LiteralKind::LineComment, '<', opensHtmlComment, nullptr, Ends::AtLineEnd, false, RunStop::WhenItOpens},
      {LiteralKind::LineComment, '-', opensCloseComment, nullptr, Ends::AtLineEnd, false, RunStop::Never},
      {LiteralKind::IdentifierEscape, '\\', opensIdentifierEscape, readIdentifierEscape, Ends::OnThisLine, false,
       RunStop::WhenItOpens},
  };
};

template <>
struct Rules<Language::Php> {
  using Rule = LiteralRule<Language::Php>;
  static constexpr Rule kRules[] = {
      {LiteralKind::DqString, '"', opensAlone, readPhpDqString, Ends::AtCloser, true, RunStop::Always},
      {LiteralKind::SqString, '\'', opensAlone, readPhpSqString, Ends::AtCloser, true, RunStop::Always},
      {LiteralKind::Template, '`', opensTemplate, readTemplate, Ends::AtCloser, true, RunStop::Always},
      {LiteralKind::LineComment, '/', opensPair<Language::Php, '/'>, nullptr, Ends::AtLineEnd, true,
       RunStop::Always},
      {LiteralKind::BlockComment, '/', opensPair<Language::Php, '*'>, readBlockComment, Ends::AtCloser, true,
       RunStop::Always, 1},
      {LiteralKind::LineComment, '#', opensHashComment, nullptr, Ends::AtLineEnd, true, RunStop::WhenItOpens},
      {LiteralKind::Heredoc, '<', opensHeredoc, readHeredoc, Ends::AtCloser, true, RunStop::WhenItOpens},
  };
};

template <Language L>
constexpr auto& kRules = Rules<L>::kRules;
template <Language L>
constexpr size_t kRuleCount = std::size(Rules<L>::kRules);

// ---- What the tables derive -------------------------------------------------

// Per byte: the index of the first row it opens, or kRuleCount.
template <Language L>
constexpr std::array<uint8_t, 256> firstRuleTable() {
  std::array<uint8_t, 256> first{};
  first.fill(static_cast<uint8_t>(kRuleCount<L>));
  for (size_t i = kRuleCount<L>; i-- > 0;) first[static_cast<unsigned char>(kRules<L>[i].first)] = static_cast<uint8_t>(i);
  return first;
}
template <Language L>
constexpr std::array<uint8_t, 256> kFirstRule = firstRuleTable<L>();

// Whether c is the first byte of any literal or comment. Most tokens begin
// with a byte that opens none, and are not sent through the rows.
template <Language L>
constexpr bool mayOpenLiteral(char c) {
  return kFirstRule<L>[static_cast<unsigned char>(c)] < kRuleCount<L>;
}

// Per byte: whether an operator run stops before it. Word bytes, braces,
// parentheses and ";" begin tokens of their own.
template <Language L>
constexpr std::array<RunStop, 256> runStopTable() {
  std::array<RunStop, 256> stop{};
  for (unsigned c = 0; c < 256; ++c) {
    if (isWordByte(static_cast<char>(c))) stop[c] = RunStop::Always;
  }
  for (unsigned char c : {'{', '}', '(', ')', ';'}) stop[c] = RunStop::Always;
  for (const auto& rule : kRules<L>) {
    RunStop& s = stop[static_cast<unsigned char>(rule.first)];
    if (rule.stop == RunStop::Always || (rule.stop == RunStop::WhenItOpens && s == RunStop::Never)) s = rule.stop;
  }
  return stop;
}
template <Language L>
constexpr std::array<RunStop, 256> kRunStop = runStopTable<L>();

// A short list of distinct bytes, for skipToAny.
struct Marks {
  char at[16] = {};
  size_t count = 0;
  constexpr void add(char c) {
    for (size_t i = 0; i < count; ++i) {
      if (at[i] == c) return;
    }
    at[count++] = c;
  }
};

// A parenthesis group acts on parentheses, on the first bytes of the
// literals read inside groups, and in a server block on the "?" of the "?>"
// that ends the code.
template <Language L>
constexpr Marks groupMarks() {
  Marks marks;
  marks.add('(');
  marks.add(')');
  if (L == Language::Php) marks.add('?');
  for (const auto& rule : kRules<L>) {
    if (rule.inGroups) marks.add(rule.first);
  }
  return marks;
}

// The search for a server block's end stops at "?" and at every byte that
// may open a literal or comment.
template <Language L>
constexpr Marks blockEndMarks() {
  Marks marks;
  marks.add('?');
  for (const auto& rule : kRules<L>) marks.add(rule.first);
  return marks;
}

template <Language L>
constexpr Marks kGroupMarks = groupMarks<L>();
template <Language L>
constexpr Marks kBlockEndMarks = blockEndMarks<L>();

template <const Marks& M, size_t... I>
inline const char* skipToMarks(const char* p, const char* end, std::index_sequence<I...>) {
  return skipToAny<M.at[I]...>(p, end);
}

template <const Marks& M>
inline const char* skipToMarks(const char* p, const char* end) {
  return skipToMarks<M>(p, end, std::make_index_sequence<M.count>());
}

}  // namespace

// ---- The lexer ----------------------------------------------------------------

template <Language L>
CodeLexer<L>::CodeLexer(LexerState& state, LineContext& line, const char* from, LexerUse use)
    : state_(state),
      line_(line),
      ends_(use == LexerUse::Layout ? line.scannerEnds : line.blockEndEnds),
      pos_(from),
      use_(use) {}

template <Language L>
Token CodeLexer<L>::next() {
  Token token;
  if (use_ == LexerUse::BlockEnd) {
    token = blockEndToken();
  } else {
    token = state_.continues() ? continueToken() : startToken();
  }
  // A literal is an operand: a "/" after it divides.
  if (token.literalFrom != nullptr && !token.literalIsComment) state_.operandExpected = false;
  if constexpr (L == Language::Script) noteCode(token);
  pos_ = token.end;
  return token;
}

template <Language L>
Token CodeLexer<L>::startToken() {
  const char* p = pos_;
  const char* end = line_.end;
  const char first = *p;
  const char* q = p + 1;
  if (isBlank(first)) {
    while (q < end && isBlank(*q)) ++q;
    return {TokenKind::Blank, p, q};
  }
  switch (first) {
    case '{':
      // Where an operand is expected but no statement may start, "{" opens
      // an object literal.
      if constexpr (L == Language::Script) state_.braces.open(state_.operandExpected && !state_.statementExpected);
      state_.operandExpected = true;
      return {TokenKind::OpenBrace, p, q};
    case '}':
      // An object literal is an operand; after a block a statement starts.
      state_.operandExpected = !(L == Language::Script && state_.braces.close());
      return {TokenKind::CloseBrace, p, q};
    case '(':
      state_.operandExpected = true;
      state_.headGroup = L == Language::Script && state_.headKeyword;
      state_.groupDepth = 1;
      return groupPiece(q);
    case ';':
      return semicolon(q);
    default:
      break;
  }
  if (mayOpenLiteral<L>(first)) {
    const Token literal = literalToken(p);
    if (literal.end != nullptr) return literal;
  }
  TokenKind kind = TokenKind::Operator;
  if (first == '/') {
    // A lone "/" divides.
    state_.operandExpected = false;
    return {kind, p, q};
  }
  if (isWordByte(first)) {
    while (q < end && (isWordByte(*q) || isBlank(*q))) ++q;
    kind = TokenKind::Word;
    if constexpr (L == Language::Script) {
      wordRunEnd_ = readWordRunEnd(line_.start, p, q);
      state_.operandExpected = wordRunEnd_.operandExpected;
    }
  } else {
    q = operatorRunEnd(q);
    if constexpr (L == Language::Script) state_.operandExpected = expectsOperandAfter(line_.start, p, q, state_.operandExpected);
  }
  return {kind, p, q};
}

// What a token of code tells of the code after it: a word run that ends
// with a statement keyword makes the next "(" a statement's head, and
// whether a statement may start after it. Blanks and comments tell
// nothing.
template <Language L>
void CodeLexer<L>::noteCode(const Token& token) {
  switch (token.kind) {
    case TokenKind::Blank:
    case TokenKind::Comment:
      return;
    case TokenKind::Word:
      // What startToken read of the run's last word.
      state_.headKeyword = wordRunEnd_.statementHead;
      state_.statementExpected = wordRunEnd_.startsStatement;
      return;
    case TokenKind::Operator:
      state_.statementExpected = startsStatementAfter(line_.start, token.begin, token.end, state_.braces.inObjectLiteral());
      break;
    case TokenKind::Semicolon:
    case TokenKind::OpenBrace:
      state_.statementExpected = true;
      break;
    case TokenKind::CloseBrace:
    case TokenKind::Group:
      // A block's "}" and a statement's head: an operand is expected
      // there because a statement starts.
      state_.statementExpected = state_.operandExpected;
      break;
    default:
      state_.statementExpected = false;
      break;
  }
  state_.headKeyword = false;
}

// The literal or comment that opens at p, or a token with no end.
template <Language L>
Token CodeLexer<L>::literalToken(const char* p) {
  for (size_t i = kFirstRule<L>[static_cast<unsigned char>(*p)]; i < kRuleCount<L> && kRules<L>[i].first == *p; ++i) {
    const LiteralRule<L>& rule = kRules<L>[i];
    const char* opened = rule.opens(*this, p, p);
    if (opened == nullptr) continue;
    if (rule.ends == Ends::AtLineEnd) {
      // A "?>" in a line comment ends a server block, as it does in PHP.
      const char* close = use_ == LexerUse::BlockEnd ? line_.serverClose.find(opened, line_.end) : nullptr;
      return {TokenKind::Comment, p, close != nullptr ? close : line_.end};
    }
    const bool comment = rule.kind == LiteralKind::BlockComment;
    const char* from = use_ == LexerUse::Layout ? opened - rule.readsBack : opened;
    return {comment ? TokenKind::Comment : TokenKind::Literal, p, rule.read(*this, from), p, comment};
  }
  return {};
}

// Reads on from the current position inside what the state carries.
template <Language L>
Token CodeLexer<L>::continueToken() {
  const char* p = pos_;
  const LiteralKind open = state_.open;
  if (open == LiteralKind::None) return groupPiece(p);
  for (const LiteralRule<L>& rule : kRules<L>) {
    if (rule.kind == open && rule.read != nullptr) {
      const bool comment = open == LiteralKind::BlockComment;
      return {comment ? TokenKind::Comment : TokenKind::Literal, p, rule.read(*this, p), p, comment};
    }
  }
  // No reader for it in this language: what was carried is dropped.
  state_.open = LiteralKind::None;
  return {TokenKind::Operator, p, line_.end};
}

// Reads a parenthesis group on from `from`, counting its parentheses. A
// block comment or regular expression that closes on the line is passed
// over: the piece goes on after it. A string, template literal or heredoc
// ends the piece right after its opener, so that the literal is read as a
// token of its own; a block comment left open and a line comment take the
// rest of the line into the piece. In a server block the first "?>" outside
// literals and block comments ends the code, as PHP ends it, and the group
// with it: the piece ends before it, also inside a line comment.
template <Language L>
Token CodeLexer<L>::groupPiece(const char* from) {
  const char* end = line_.end;
  for (const char* q = skipToMarks<kGroupMarks<L>>(from, end); q < end;) {
    const char* next = q + 1;
    if (*q == '(') {
      ++state_.groupDepth;
    } else if (*q == ')') {
      if (--state_.groupDepth == 0) {
        // A statement's head is followed by its body; any other group is an
        // operand.
        state_.operandExpected = state_.headGroup;
        return {TokenKind::Group, pos_, q + 1};
      }
    } else if (L == Language::Php && *q == '?') {
      if (end - q >= 2 && q[1] == '>') return endGroupAt(q);
    } else {
      const GroupStep step = groupLiteral(q, from);
      if (step.ends.end != nullptr) return step.ends;
      if (step.resume != nullptr) from = next = step.resume;
    }
    q = skipToMarks<kGroupMarks<L>>(next, end);
  }
  state_.operandExpected = expectsOperandAfter(line_.start, from, end, state_.operandExpected);
  return {TokenKind::Group, pos_, end};
}

// The literal or comment that opens at q, inside the piece of a group whose
// code since the last literal begins at `from`.
template <Language L>
typename CodeLexer<L>::GroupStep CodeLexer<L>::groupLiteral(const char* q, const char* from) {
  for (size_t i = kFirstRule<L>[static_cast<unsigned char>(*q)]; i < kRuleCount<L> && kRules<L>[i].first == *q; ++i) {
    const LiteralRule<L>& rule = kRules<L>[i];
    const char* opened = rule.inGroups ? rule.opens(*this, q, from) : nullptr;
    if (opened == nullptr) continue;
    if (rule.kind == LiteralKind::Regex) {
      // An operand: a "/" after it divides.
      state_.operandExpected = false;
      return {{}, rule.read(*this, opened)};
    }
    const bool comment = rule.kind == LiteralKind::BlockComment;
    if (comment || rule.ends == Ends::AtLineEnd) {
      state_.operandExpected = expectsOperandAfter(line_.start, from, q, state_.operandExpected);
    }
    if (rule.ends == Ends::AtLineEnd) {
      const char* close = L == Language::Php ? line_.serverClose.find(opened, line_.end) : nullptr;
      return {close != nullptr ? endGroupAt(close) : Token{TokenKind::Group, pos_, line_.end}};
    }
    if (!comment) {
      state_.open = rule.kind;
      return {{TokenKind::Group, pos_, opened, q, false}};
    }
    // The search for "*/" begins after the "/*": "(/*/" is left open.
    const char* after = rule.read(*this, opened);
    if (state_.open == LiteralKind::None) return {{}, after};
    return {{TokenKind::Group, pos_, after, q, true}};
  }
  return {};
}

// The "?>" at blockEnd ends a server block's code and the group open in it.
// The piece ends before it; a piece that would hold nothing gives way to the
// token that begins at the "?>".
template <Language L>
Token CodeLexer<L>::endGroupAt(const char* blockEnd) {
  state_.groupDepth = 0;
  if (blockEnd == pos_) return startToken();
  return {TokenKind::Group, pos_, blockEnd};
}

// A ";" keeps a comment that follows it (after blanks) in the same token, so
// the comment stays on the statement's line. A block comment there is
// closed only by a "*/" after its "/*".
template <Language L>
Token CodeLexer<L>::semicolon(const char* afterSemicolon) {
  const char* end = line_.end;
  const char* r = afterSemicolon;
  while (r < end && isBlank(*r)) ++r;
  state_.operandExpected = true;
  if (r == end) return {TokenKind::Semicolon, pos_, afterSemicolon};
  for (size_t i = kFirstRule<L>[static_cast<unsigned char>(*r)]; i < kRuleCount<L> && kRules<L>[i].first == *r; ++i) {
    const LiteralRule<L>& rule = kRules<L>[i];
    if (rule.kind != LiteralKind::LineComment && rule.kind != LiteralKind::BlockComment) continue;
    const char* opened = rule.opens(*this, r, r);
    if (opened == nullptr) continue;
    if (rule.ends == Ends::AtLineEnd) return {TokenKind::Semicolon, pos_, end};
    return {TokenKind::Semicolon, pos_, rule.read(*this, opened), r, true};
  }
  return {TokenKind::Semicolon, pos_, afterSemicolon};
}

// An operator run from q: up to a byte that begins another token.
template <Language L>
const char* CodeLexer<L>::operatorRunEnd(const char* q) {
  const char* end = line_.end;
  for (; q < end; ++q) {
    const RunStop stop = kRunStop<L>[static_cast<unsigned char>(*q)];
    if (stop == RunStop::Always) return q;
    if (stop == RunStop::WhenItOpens && literalOpensAt(q)) return q;
  }
  return q;
}

template <Language L>
bool CodeLexer<L>::literalOpensAt(const char* q) {
  for (size_t i = kFirstRule<L>[static_cast<unsigned char>(*q)]; i < kRuleCount<L> && kRules<L>[i].first == *q; ++i) {
    const LiteralRule<L>& rule = kRules<L>[i];
    if (rule.stop == RunStop::WhenItOpens && rule.opens(*this, q, q) != nullptr) return true;
  }
  return false;
}

// For the search of a server block's end: "?>", a literal or comment, or
// the code up to the next of them.
template <Language L>
Token CodeLexer<L>::blockEndToken() {
  const char* p = pos_;
  const char* end = line_.end;
  if (*p == '?' && end - p >= 2 && p[1] == '>') return {TokenKind::BlockClose, p, p + 2};
  const Token literal = literalToken(p);
  if (literal.end != nullptr) return literal;
  return {TokenKind::Code, p, skipToMarks<kBlockEndMarks<L>>(p + 1, end)};
}

template class CodeLexer<Language::Script>;
template class CodeLexer<Language::Php>;

// ---- Token states -------------------------------------------------------------

TokenState carriedState(const LexerState& state) {
  const bool group = state.inGroup();
  switch (state.open) {
    case LiteralKind::DqString:
      return group ? TokenState::ParenDq : TokenState::DqString;
    case LiteralKind::SqString:
      return group ? TokenState::ParenSq : TokenState::SqString;
    case LiteralKind::Template:
      return group ? TokenState::ParenTemplate : TokenState::Template;
    case LiteralKind::Heredoc:
      return group ? TokenState::ParenHeredoc : TokenState::Heredoc;
    case LiteralKind::BlockComment:
      return group ? TokenState::ParenBlockComment : TokenState::BlockComment;
    default:
      return group ? TokenState::Parens : TokenState::None;
  }
}

TokenState tokenStateAfter(const Token& token, const LexerState& state) {
  if (state.continues()) return carriedState(state);
  switch (token.kind) {
    case TokenKind::Word:
      return TokenState::Word;
    case TokenKind::Operator:
      return TokenState::Other;
    case TokenKind::Semicolon:
      return TokenState::Semicolon;
    case TokenKind::OpenBrace:
      return TokenState::OpenBrace;
    case TokenKind::CloseBrace:
      return TokenState::CloseBrace;
    default:
      return TokenState::None;
  }
}

void carryState(LexerState& state, TokenState tokenState, int64_t depth) {
  struct Carried {
    TokenState tokenState;
    LiteralKind open;
    bool group;
  };
  static constexpr Carried kCarried[] = {
      {TokenState::DqString, LiteralKind::DqString, false},
      {TokenState::SqString, LiteralKind::SqString, false},
      {TokenState::Parens, LiteralKind::None, true},
      {TokenState::BlockComment, LiteralKind::BlockComment, false},
      {TokenState::Template, LiteralKind::Template, false},
      {TokenState::Heredoc, LiteralKind::Heredoc, false},
      {TokenState::ParenDq, LiteralKind::DqString, true},
      {TokenState::ParenSq, LiteralKind::SqString, true},
      {TokenState::ParenTemplate, LiteralKind::Template, true},
      {TokenState::ParenHeredoc, LiteralKind::Heredoc, true},
      {TokenState::ParenBlockComment, LiteralKind::BlockComment, true},
  };
  state.open = LiteralKind::None;
  state.groupDepth = 0;
  state.frames.clear();
  for (const Carried& c : kCarried) {
    if (c.tokenState != tokenState) continue;
    state.open = c.open;
    state.groupDepth = c.group ? depth : 0;
    if (c.open == LiteralKind::Template) state.frames.start(FrameKind::TemplateText);
  }
}

}  // namespace tagloom
