// Script elements whose type is not JavaScript hold data: which types run as
// JavaScript, read from the start tag as browsers read it, and how the
// content of the others comes through (as read, up to the end tag).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/script_type.h"
#include "format_helper.h"

namespace tagloom {
namespace {

struct TypeCase {
  const char* attributes;  // the start tag after "script"
  bool runs;
};

TEST(ScriptType, TypeValues) {
  const std::vector<TypeCase> cases = {
      // No type, an empty one, module and the JavaScript MIME types, in any
      // letter case, ASCII whitespace around them aside.
      {">", true},
      {" src=\"a.js\">", true},
      {" type=\"\">", true},
      {" type>", true},
      {" type=>", true},
      {" type=\"module\">", true},
      {" type=MODULE>", true},
      {" type=\"text/javascript\">", true},
      {" type=\"Text/JavaScript\">", true},
      {" type=\" text/javascript\t\n\">", true},
      {" type=\"\ftext/javascript\r\">", true},
      {" type=\"application/ecmascript\">", true},
      {" type=\"application/javascript\">", true},
      {" type=\"application/x-ecmascript\">", true},
      {" type=\"application/x-javascript\">", true},
      {" type=\"text/ecmascript\">", true},
      {" type=\"text/javascript1.0\">", true},
      {" type=\"text/javascript1.5\">", true},
      {" type=\"text/jscript\">", true},
      {" type=\"text/livescript\">", true},
      {" type=\"text/x-ecmascript\">", true},
      {" type=\"text/x-javascript\">", true},
      // Data: every other value.
      {" type=\"text/template\">", false},
      {" type=\"text/x-handlebars-template\">", false},
      {" type=\"text/html\">", false},
      {" type=\"text/x-template\">", false},
      {" type=\"application/ld+json\">", false},
      {" type=\"application/json\">", false},
      {" type=\"importmap\">", false},
      {" type=\"speculationrules\">", false},
      {" type=\"text/plain\">", false},
      {" type=\"text/babel\">", false},
      {" type=\"text/javascript; charset=utf-8\">", false},
      {" type=\"text/javascript;\">", false},
      {" type=\"text/javascript1.6\">", false},
      {" type=\"text/javascript1\">", false},
      {" type=\"javascript\">", false},
      {" type=\"modules\">", false},
      {" type=\"text/java script\">", false},
      {" type=\" \">", false},  // names no type: only an empty value is the default
      {" type=\"\xC2\xA0text/javascript\">", false},  // not ASCII whitespace
      // Attribute syntax: quotes, blanks around "=", "/" between attributes,
      // names in any letter case, the first type attribute only.
      {" type='text/template'>", false},
      {" type=text/template>", false},
      {" type = \"text/template\" >", false},
      {" TYPE=\"text/template\">", false},
      {" Type=text/template id=x>", false},
      {"/type=\"text/template\">", false},
      {" id=\"x\"type=\"text/template\">", false},
      {" async/type=text/template>", false},
      {" type=\"text/template\" type=\"text/javascript\">", false},
      {" type=\"text/javascript\" type=\"text/template\">", true},
      {" type=text/template/>", false},
      // Other attributes that hold the word are not the type.
      {" data-type=\"text/template\">", true},
      {" typed=\"text/template\">", true},
      {" =type=\"text/template\">", true},
      {" id=type=\"text/template\">", true},
      {" title=\"type=text/template\">", true},
      {" title='a\" type=\"text/template'>", true},
      {" language=\"vbscript\">", true},
      // A server block may write the type: code, as the value may be any.
      {" type=\"<?= $type ?>\">", true},
      {" type=\"text/<?php echo 'x'; ?>\">", true},
      {" type=<?= $t ?>>", true},
      {" <?= $attributes ?> type=\"text/template\">", true},
      {" data-<?= $a ?> type=\"text/template\">", true},
      // A server block after the type, or inside another value, writes no
      // earlier type.
      {" type=\"text/template\" <?= $attributes ?>>", false},
      {" id=\"<?= $id ?>\" type=\"text/template\">", false},
      {" id=\"<?= $a[\"x\"] ?>\" type=\"text/template\">", false},
      {" title='<?= $a > 1 ?>' type=text/template>", false},
  };
  for (const TypeCase& c : cases) {
    EXPECT_EQ(runsAsJavaScript(c.attributes), c.runs) << "<script" << c.attributes;
  }
}

TEST(ScriptType, DataIsKeptAsRead) {
  test::expectLayouts({
      {"lines keep their own blanks; the end tag stands at the markup level; markup goes on",
       "<div>\n<script type=\"text/template\">\n  {{#if a}}\n\t<pre>\n {{/if}};{\n</script>\na; b;\n",
       "<div>\n    <script type=\"text/template\">\n  {{#if a}}\n\t<pre>\n {{/if}};{\n    </script>\n    a; b;\n"},
      {"trailing blanks are dropped, blank lines left empty",
       "<div>\n<script type=\"text/plain\">\n  a  \n \t \n\n  b\t\n</script>\n</div>\n",
       "<div>\n    <script type=\"text/plain\">\n  a\n\n\n  b\n    </script>\n</div>\n"},
      {"content on the start tag's line and before the end tag stays on it",
       "<div>\n<script type=text/x-template>  {{a}};{\n  {b}</SCRIPT> <b>x</b>\na; b;\n",
       "<div>\n    <script type=text/x-template>  {{a}};{\n  {b}</SCRIPT> <b>x</b>\n    a; b;\n"},
      {"a string or comment left open ends with the element",
       "<div>\n<script type=text/plain>\n 'a \"b /* c\n</script>\n<script>\nx; y;\n</script>\n",
       "<div>\n    <script type=text/plain>\n 'a \"b /* c\n    </script>\n    <script>\n    x;\n    y;\n    </script>\n"},
      {"CR LF line ends",
       "<div>\r\n<script type=text/plain>\r\n  a \r\n\r\n</script>\r\n",
       "<div>\r\n    <script type=text/plain>\r\n  a\r\n\r\n    </script>\r\n"},
      {"parameters make the type data",
       "<div>\n<script type=\"text/javascript; charset=utf-8\">\n  f(); g();\n</script>\n",
       "<div>\n    <script type=\"text/javascript; charset=utf-8\">\n  f(); g();\n    </script>\n"},
      {"scripts kept verbatim: the end tag as that of code",
       "<div>\n<script type=text/plain>\n  a\n  </script>\n<p>x</p>\n</div>\n",
       "<div>\n<script type=text/plain>\n  a\n</script>\n    <p>x</p>\n</div>\n", "4t", "D,script"},
      {"scripts keep their own layout: the end tag keeps its blanks",
       "<div>\n<script type=text/plain>\n  a\n  </script>\n</div>\n",
       "<div>\n    <script type=text/plain>\n  a\n  </script>\n</div>\n", "4n"},
  });
}

}  // namespace
}  // namespace tagloom
