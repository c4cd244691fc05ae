// Shell-style patterns for --include and --exclude: "*" matches any run of
// characters and "?" any one character, neither of them a "/"; "[...]" matches
// one character of a set ("[a-z]", "[!0-9]" or "[^0-9]" for the others), and
// "\" takes the next character as it is. Byte-wise, like everything else.
#pragma once

#include <string_view>

namespace tagloom {

bool globMatches(std::string_view pattern, std::string_view text);

}  // namespace tagloom
