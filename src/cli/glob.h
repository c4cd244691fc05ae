// Shell-style patterns for --include, --exclude and ignore files, matched
// byte-wise like everything else, the way fnmatch does with FNM_PATHNAME,
// and "**" across folders the way git reads it.
#pragma once

#include <string_view>

namespace tagloom {

// "*" matches any run of characters and "?" any one character, neither of
// them a "/"; "[...]" matches one character of a set ("[a-z]", "[!0-9]" or
// "[^0-9]" for the others); "\" takes the next character as it is.
enum class GlobCase { Sensitive, Insensitive };  // Insensitive: ASCII letters only

bool globMatches(std::string_view pattern, std::string_view text, GlobCase letterCase = GlobCase::Sensitive);

// A pattern matched against a path segment by segment, the way ignore files
// and --exclude read it: a segment "**" matches any number of segments (none
// included), and at the end of a pattern everything inside ("dir/**" matches
// every path below dir, not dir itself); any other segment is matched by
// globMatches against one segment of the path.
bool pathMatches(std::string_view pattern, std::string_view path, GlobCase letterCase = GlobCase::Sensitive);

}  // namespace tagloom
