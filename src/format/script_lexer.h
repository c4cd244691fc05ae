// The lexers of the code inside script elements (JavaScript) and server
// blocks (PHP). Each cuts a line into tokens: blank runs, word runs,
// operator runs, braces, ";" (with a comment that follows it), literals,
// comments and the pieces of parenthesis groups, and keeps what goes on
// over the line end (an open literal, comment or group) in its LexerState.
// Lexers read; they write nothing.
#pragma once

#include <cstdint>

#include "format/context.h"
#include "format/lexer_state.h"
#include "format/script_literals.h"

namespace tagloom {

enum class Language : uint8_t { Script, Php };

// What a lexer reads for. The layout reads tokens to lay them out; the
// search for a server block's end reads only as far as to tell literals and
// comments from code, and stops at the first "?>" of the code.
enum class LexerUse : uint8_t { Layout, BlockEnd };

enum class TokenKind : uint8_t {
  Blank,
  Word,        // letters, digits, "_" and the blanks between them
  Operator,    // any other run of code bytes, or a lone "/"
  Semicolon,   // ";", with a comment that follows it on the line
  OpenBrace,
  CloseBrace,
  Literal,     // a string, template literal, regular expression or heredoc, or the part of one on this line
  Comment,     // a line comment, or a block comment or the part of one on this line
  Group,       // a piece of a parenthesis group
  Code,        // (block-end search) code up to the next literal, comment or "?>"
  BlockClose,  // (block-end search) the "?>" that ends the block
};

struct Token {
  TokenKind kind = TokenKind::Blank;
  const char* begin = nullptr;  // the token is [begin, end) of the line
  const char* end = nullptr;
  // Where the part of the token inside a literal or block comment begins;
  // that part runs to the token's end. Null when the token holds none.
  const char* literalFrom = nullptr;
  bool literalIsComment = false;
};

template <Language L>
class CodeLexer {
 public:
  // Reads the line of `line` from `from` (within [line.start, line.end]),
  // going on with what `state` carries.
  CodeLexer(LexerState& state, LineContext& line, const char* from, LexerUse use = LexerUse::Layout);

  // The token at the current position, which must lie before the line's
  // end; the position moves after it.
  Token next();

  const char* position() const { return pos_; }
  // Moves the position forward, over bytes the caller has taken.
  void moveTo(const char* p) { pos_ = p; }

  LexerState& state() { return state_; }
  LineContext& line() { return line_; }
  LineContext::LiteralEnds& ends() { return ends_; }
  LexerUse use() const { return use_; }

 private:
  Token startToken();
  Token continueToken();
  Token literalToken(const char* p);
  void noteCode(const Token& token);
  // What a group piece meets at a literal's first byte: the token that
  // ends the piece, or where the piece goes on after a comment or regular
  // expression it passed over; neither when no literal opens there.
  struct GroupStep {
    Token ends;
    const char* resume = nullptr;
  };
  Token groupPiece(const char* from);
  GroupStep groupLiteral(const char* q, const char* from);
  Token endGroupAt(const char* blockEnd);
  Token semicolon(const char* afterSemicolon);
  Token blockEndToken();
  const char* operatorRunEnd(const char* q);
  bool literalOpensAt(const char* q);

  LexerState& state_;
  LineContext& line_;
  // What the last word run read tells by its last word (script only).
  WordRunEnd wordRunEnd_;
  LineContext::LiteralEnds& ends_;
  const char* pos_;
  LexerUse use_;
};

using ScriptLexer = CodeLexer<Language::Script>;
using PhpLexer = CodeLexer<Language::Php>;

// The numeric token states of the layout's definition, for tests and
// checks: what a lexer state carries (TokenState::None, or an open
// literal, comment or group), and what a token just read leaves.
enum class TokenState : int32_t {
  None = 0,
  Word = 1,
  Other = 2,
  Semicolon = 3,
  OpenBrace = 10,
  CloseBrace = 11,
  DqString = 12,
  SqString = 13,
  Parens = 14,
  BlockComment = 15,
  Template = 16,
  Heredoc = 17,
  ParenDq = 20,
  ParenSq = 21,
  ParenTemplate = 22,
  ParenHeredoc = 23,
  ParenBlockComment = 24,
};

TokenState carriedState(const LexerState& state);
TokenState tokenStateAfter(const Token& token, const LexerState& state);

// Sets `state` to carry what `tokenState` describes (a group of `depth`
// open parentheses for the group states); the inverse of carriedState.
void carryState(LexerState& state, TokenState tokenState, int64_t depth);

}  // namespace tagloom
