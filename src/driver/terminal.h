// Whether a standard stream is a terminal: it decides between the banner and
// its pause or a usage error, and whether --color=auto colours a diff.
#pragma once

namespace tagloom {

bool isTerminal(int fd);

}  // namespace tagloom
