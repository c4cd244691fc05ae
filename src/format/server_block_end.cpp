// The end of a server block on its opener's line; see server_block_end.h.
#include "format/server_block_end.h"

#include "format/script_lexer.h"

namespace tagloom {

const char* findServerBlockEnd(LineContext& line, const char* from) {
  // A state of its own: the search is no part of the layout's reading.
  LexerState state;
  PhpLexer lexer(state, line, from, LexerUse::BlockEnd);
  while (lexer.position() < line.end) {
    const Token token = lexer.next();
    if (token.kind == TokenKind::BlockClose) return token.begin;
  }
  return nullptr;
}

}  // namespace tagloom
