// A selection of code cut out of a script element or a server block: the
// filter started in that code lays its lines out as the whole page would.
#include <gtest/gtest.h>

#include <string>

#include "format_helper.h"

namespace tagloom {
namespace {

std::string startingIn(CodeStart start, const std::string& input, const std::string& units = "4t") {
  Settings settings = Settings::fromArguments(units, "D", "D", "D");
  settings.startIn = start;
  return formatString(settings, input);
}

TEST(StartIn, CodeIsLaidOutAsCode) {
  struct Case {
    CodeStart start;
    std::string input;
    std::string expected;
  };
  const Case cases[] = {
      {CodeStart::Script, "if (a) {\nb();\n}\n", "if (a) {\n\tb();\n}\n"},
      {CodeStart::Script, "if (a) { b(); }\n", "if (a) {\n\tb();\n}\n"},
      // A "/" before any code starts a regular expression, whose "{" opens nothing.
      {CodeStart::Script, "/x{/.test(s);\nf();\n", "/x{/.test(s);\nf();\n"},
      // The element's end tag goes back to markup.
      {CodeStart::Script, "  x();\n</script>\n<div>\n<p>y</p>\n</div>\n",
       "  x();\n  </script>\n  <div>\n      <p>y</p>\n  </div>\n"},
      {CodeStart::Server, "if ($a) {\necho 1;\n}\n", "if ($a) {\n\techo 1;\n}\n"},
      {CodeStart::Server, "foreach ($l as $i) { echo $i; }\n?>\n<div>\n<p>y</p>\n</div>\n",
       "foreach ($l as $i) {\n\techo $i;\n}\n?>\n<div>\n    <p>y</p>\n</div>\n"},
      // A string left open goes on into the next line as it is.
      {CodeStart::Server, "$s = 'a\n  b';\nx();\n", "$s = 'a\n  b';\nx();\n"},
      // Markup, the default: the same lines are text and keep their place.
      {CodeStart::Markup, "if (a) {\nb();\n}\n", "if (a) {\nb();\n}\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(startingIn(c.start, c.input), c.expected) << c.input;
}

// The lines of a script element, cut out with their indentation and laid out
// alone, come out as they do inside the whole page.
TEST(StartIn, ASelectionComesOutAsInsideThePage) {
  const std::string lines[] = {
      "for (var i = 0; i < n; i++) {\nif (r[i]) { c++; } else { d(); }\n}\n",
      "switch (x) {\ncase 1:\nf();\nbreak;\n}\n",
      "var t = `a\n${b}\nc`;\ng();\n",
  };
  for (const std::string& code : lines) {
    for (const char* units : {"4t", "22"}) {
      const std::string inPage = test::script(code, units);
      const std::string indent = inPage.substr(0, inPage.find_first_not_of(" \t"));
      EXPECT_EQ(startingIn(CodeStart::Script, indent + code, units), inPage) << code << units;
    }
  }
}

}  // namespace
}  // namespace tagloom
