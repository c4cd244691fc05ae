// Shell-style patterns for --include and --exclude, matched byte-wise like
// everything else, the way fnmatch does with FNM_PATHNAME.
#pragma once

#include <string_view>

namespace tagloom {

// "*" matches any run of characters and "?" any one character, neither of
// them a "/"; "[...]" matches one character of a set ("[a-z]", "[!0-9]" or
// "[^0-9]" for the others); "\" takes the next character as it is.
bool globMatches(std::string_view pattern, std::string_view text);

}  // namespace tagloom
