// The end of a server block on its opener's line; see server_block_end.h.
//
// Between two tokens the lexer of the search carries nothing (a literal
// that does not close ends the search), so where the search goes from a
// token's start depends on that place alone. A search that found no end
// marks the places its tokens started, and a later one that comes to such a
// place knows it will find none either: each byte of a line is so read by
// the searches that find no end about once, however many "<?" the strings
// of a script hold.
#include "format/server_block_end.h"

#include "format/script_lexer.h"

namespace tagloom {
namespace {

// The search from `from`; with `mark`, marks each token start as a place
// with no end after it.
const char* searchFrom(LineContext& line, const char* from, bool mark) {
  // A state of its own: the search is no part of the layout's reading.
  LexerState state;
  PhpLexer lexer(state, line, from, LexerUse::BlockEnd);
  std::vector<bool>& noEnd = line.noBlockEndFrom;
  while (lexer.position() < line.end) {
    const auto at = static_cast<size_t>(lexer.position() - line.start);
    if (!noEnd.empty()) {
      if (noEnd[at]) return nullptr;
      if (mark) noEnd[at] = true;
    }
    const Token token = lexer.next();
    if (token.kind == TokenKind::BlockClose) return token.begin;
  }
  return nullptr;
}

}  // namespace

const char* findServerBlockEnd(LineContext& line, const char* from) {
  const char* found = searchFrom(line, from, false);
  if (found == nullptr) {
    if (line.noBlockEndFrom.empty()) line.noBlockEndFrom.assign(static_cast<size_t>(line.rawEnd - line.start) + 1, false);
    searchFrom(line, from, true);
  }
  return found;
}

}  // namespace tagloom
