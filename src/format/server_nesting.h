// Whether the code of a server block opens or closes a control structure
// around the markup that follows it: an open brace left open, or a statement
// of the alternative syntax ("if (...):" ... "endif;"), and whether it
// continues one ("} else {", "else:", "case 1:").
#pragma once

#include <cstdint>
#include <string_view>

namespace tagloom {

struct ServerNesting {
  int64_t closes = 0;  // structures closed before the code's own markup level
  int64_t opens = 0;   // structures left open after it
};

// Reads the code of one server block, without "<?" and "?>". Strings and
// comments are passed over.
ServerNesting serverNestingOf(std::string_view code);

}  // namespace tagloom
