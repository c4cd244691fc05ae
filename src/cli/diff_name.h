// The name a file goes by in the "---" and "+++" lines of its diff: a path
// that git apply and patch -p1 take, run in the working folder.
#pragma once

#include <string>
#include <string_view>

namespace tagloom {

// `name` as the user or the folder walk gave it, with "." segments and
// doubled "/" dropped and "x/.." resolved. A name that is absolute or climbs
// above the working folder is written from `absoluteName` (the same path made
// absolute and normalized): relative to `workingFolder` when it lies below
// it, else from the root without the leading "/", as git writes absolute
// names. Either absolute form may be empty when it is not known.
std::string diffPathName(std::string_view name, std::string_view absoluteName, std::string_view workingFolder);

// Whether `name` needs the absolute forms above.
bool leavesWorkingFolder(std::string_view name);

}  // namespace tagloom
