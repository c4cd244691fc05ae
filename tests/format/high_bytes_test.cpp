// Bytes above 127 read the same on every target, whether char is signed
// (x86-64) or unsigned (aarch64, s390x): each is a plain byte, neither a
// letter nor a blank, wherever the filter looks at one, and a unit of that
// byte is its code minus 48. The cross builds run this suite under qemu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format_helper.h"

namespace tagloom {
namespace {

// "@" in a case stands for the byte under test, in the page, the arguments
// and the expected output alike.
struct HighByteCase {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  std::string expected;
};

const std::vector<HighByteCase> kCases = {
    {"tag names, attributes, text and lists",
     {"4t", "D,@", "D,@", "D"},
     "<div>\n<p@ class=\"@\">x</p@>\n@<br>\n  <@>\n<b>t@</b>@ \n</@>\n<!-- @ -->\n</div>\n",
     "<div>\n    <p@ class=\"@\">x</p@>\n    @<br>\n    <@>\n    <b>t@</b>@\n</@>\n<!-- @ -->\n</div>\n"},
    {"script words, strings, expressions and templates",
     {"4t", "D", "D", "D"},
     "<div>\n<script>\nif@ (a) { b@(); }\nelse@ { c = \"@\"; d = '@'; }\nvar r = /@/; e@++; `@${f@}`;\n"
     "@if (x) {y;}\n</script>\n</div>\n",
     "<div>\n    <script>\n    if@ (a) {\n    \tb@();\n    }\n    else@ {\n    \tc = \"@\";\n    \td = '@';\n    }\n"
     "    var r = /@/;\n    e@++;\n    `@${f@}`;\n    @if (x) {\n    \ty;\n    }\n    </script>\n</div>\n"},
    {"server blocks: heredoc labels, strings and comments",
     {"4t", "D", "D", "D"},
     "<?php\n$a@ = <<<@EOT\n  x\n@EOT;\n$s = \"a@{$b}\";\nif ($x) { echo '@'; } // @ }\n# @ {\n?>\n",
     "<?php\n$a@ = <<<@EOT\nx\n@EOT;\n$s = \"a@{$b}\";\nif ($x) {\n\techo '@';\n}\n// @ }\n# @ {\n?>\n"},
};

std::string withByte(std::string text, char byte) {
  for (char& c : text) {
    if (c == '@') c = byte;
  }
  return text;
}

TEST(HighBytes, ReadAsPlainBytesEverywhere) {
  for (int code = 128; code < 256; ++code) {
    const char byte = static_cast<char>(code);
    for (const HighByteCase& k : kCases) {
      std::vector<std::string> a;
      for (const std::string& arg : k.args) a.push_back(withByte(arg, byte));
      EXPECT_EQ(test::format(a[0], a[1], a[2], a[3], withByte(k.input, byte)), withByte(k.expected, byte))
          << k.name << ", byte " << code;
    }
  }
}

// The unit's byte code less 48 spaces per level; the code of "t" plus 48
// (164) means tabs, as "t" does.
TEST(HighBytes, UnitIsTheByteCodeLess48) {
  for (int code = 128; code < 256; ++code) {
    const std::string indent = code == 't' + 48 ? "\t" : std::string(static_cast<size_t>(code - 48), ' ');
    EXPECT_EQ(test::format(std::string{static_cast<char>(code), 't'}, "<div>\n<p>x</p>\n</div>\n"),
              "<div>\n" + indent + "<p>x</p>\n</div>\n")
        << "byte " << code;
  }
}

}  // namespace
}  // namespace tagloom
