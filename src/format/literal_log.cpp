// The check of a literal log against the output; see literal_log.h.
#include "format/literal_log.h"

namespace tagloom {

bool literalsKept(const LiteralLog& log, std::string_view output) {
  for (const LiteralLog::Literal& literal : log.literals) {
    if (literal.at > output.size() || output.substr(literal.at, literal.text.size()) != literal.text) {
      return false;
    }
  }
  return true;
}

}  // namespace tagloom
