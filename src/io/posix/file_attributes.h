// Extended attributes (ACLs among them) from the old file to its replacement.
#pragma once

#include "io/atomic_replace.h"

namespace tagloom::posix {

// Gives `to` exactly the extended attributes of `from`; where one cannot be
// set or removed, says which, for a replacement that then does not happen.
ReplaceResult copyAttributes(int from, int to);

}  // namespace tagloom::posix
