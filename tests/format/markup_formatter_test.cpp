// How verbatim elements end: the mode lasts through the line of the closing
// tag and never leaks into the lines after it, wherever that tag stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format_helper.h"

namespace tagloom {
namespace {

struct Case {
  const char* input;
  const char* expected;
};

TEST(Verbatim, EndsAfterTheLineOfItsClosingTag) {
  const std::vector<Case> cases = {
      // Closed in the middle of a line that then goes on to a new output
      // line: the new line is indented normally.
      {"<pre>\n  a</pre><div>b\nc\n</div>\n", "<pre>\n  a</pre>\n<div>\n    b\n    c\n</div>\n"},
      // A closing tag of another name at the start of a line keeps the mode.
      {"<div>\n<pre>\n  x\n  </b> y\n      z\n  </pre>\nw\n",
       "<div>\n<pre>\n  x\n  </b> y\n      z\n  </pre>\n    w\n"},
      // A stray closing verbatim tag at the start of a line keeps its blanks
      // and switches nothing on.
      {"a\n  </pre>\n  x\n", "a\n  </pre>\nx\n"},
      // A stray one in the middle of a line leaves later lines alone.
      {"<div>\na</pre>\n  b\n", "<div>\n    a</pre>\n    b\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(test::format("4t", c.input), c.expected) << "input: " << c.input;
  }
}

}  // namespace
}  // namespace tagloom
