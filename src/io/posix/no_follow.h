// Opening folders and files below a folder the user named without following
// a symbolic link on the way: each name is opened relative to the folder
// before it, so a link swapped in while the program runs is met as a link.
#pragma once

#include <string>
#include <string_view>

namespace tagloom::posix {

// Opens the folder `below` names inside `root` (empty: `root` itself) into
// `fd`. Links in `root` are followed, as the user gave it; a link anywhere in
// `below` fails with ELOOP. Returns 0 or the errno of the failure.
int openFolderBelow(const std::string& root, std::string_view below, int& fd);

// The folder part of a path below a root ("a/b/" of "a/b/c.html"; empty for
// "c.html"), and its last name.
std::string_view folderPart(std::string_view below);
std::string_view lastName(std::string_view below);

}  // namespace tagloom::posix
