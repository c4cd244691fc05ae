// The unified diff of a file's text against its new layout, for --diff, as
// git writes it. Texts that differ only in blanks and line breaks (all that
// the file modes change) are matched in one walk, in time linear in their
// size; any others take the shortest edit script from the dtl library.
#pragma once

#include <string>
#include <string_view>

namespace tagloom {

inline constexpr int kDiffContext = 3;

// As `diff -u` and git print it: "--- a/NAME" and "+++ b/NAME", then hunks
// with three lines of context, the removed lines of each change before the
// added ones, so that `git apply` and `patch -p1` apply it. Empty when the
// texts are equal. With `color`, terminal colour codes mark the headers, the
// hunk lines, and the removed and added lines.
std::string unifiedDiff(std::string_view before, std::string_view after, std::string_view name, bool color);

// `side` ("a/" or "b/") and `name` (see diff_name.h) as a header names them: in double quotes with C escapes (octal for bytes above 127) when the
// name holds a blank, a quote, a backslash, a control byte or a byte above
// 127, as git quotes names and patch reads them.
std::string diffHeaderName(std::string_view side, std::string_view name);

}  // namespace tagloom
