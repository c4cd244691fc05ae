// The unified diff of a file's text against its new layout, for --diff. The
// shortest edit script comes from the dtl library; only the hunks and the
// printing are done here.
#pragma once

#include <string>
#include <string_view>

namespace tagloom {

inline constexpr int kDiffContext = 3;

// As `diff -u` and git print it: "--- a/NAME" and "+++ b/NAME", then hunks
// with three lines of context, so that `patch -p1` or `git apply` can apply
// it. Empty when the texts are equal. With `color`, terminal colour codes
// mark the headers, the hunk lines, and the removed and added lines.
std::string unifiedDiff(std::string_view before, std::string_view after, std::string_view name, bool color);

}  // namespace tagloom
