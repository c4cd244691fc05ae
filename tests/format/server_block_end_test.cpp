// Where a server block that opens on a line ends on it: the first "?>" that
// lies outside strings, template literals and block comments. Each row is
// the code after the "<?".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/scanner_fixture.h"
#include "format/server_block_end.h"

namespace tagloom {
namespace {

struct EndCase {
  const char* what;
  std::string code;
  long end;  // offset of the "?>" found in the line, -1 for none
};

const std::vector<EndCase> kCases = {
    {"plain end", " echo 1; ?> x", 9},
    {"in a double-quoted string", " echo \"?>\"; ?>", 12},
    {"in a single-quoted string", " echo '?>'; ?>", 12},
    {"in a template literal and its substitution", " `a ?> ${\"?>\"}` ?>", 16},
    {"in a block comment", " /* ?> */ ?>", 10},
    {"a line comment ends at it", " // don't ?> x", 10},
    {"a # comment ends at it", " # it's ?> x", 8},
    {"#[ opens no comment", " #['?>'] ?>", 9},
    {"an odd backslash count escapes the quote", " 'a\\' ?>' ?>", 10},
    {"an even one does not", " 'a\\\\' ?>", 7},
    {"a string left open holds the rest", " $s = \"a ?> b", -1},
    {"a block comment left open holds the rest", " /* ?> ", -1},
    {"a \"<?\" opens nothing", " <? ?> ?>", 4},
    {"nor does one in a string", " echo \"<?\"; ?>", 12},
    {"the \"?>\" right after the opener", "?> x", 0},
    {"a \"?\" in a string and \">\" after it is no end", " \"?\">", -1},
};

TEST(ServerBlockEnd, PassesOverLiteralsAndComments) {
  for (const EndCase& c : kCases) {
    test::ScannerFixture f;
    const char* found = findServerBlockEnd(f.lineContext, f.setLine(c.code));
    EXPECT_EQ(found == nullptr ? -1 : found - f.line.data(), c.end) << c.what;
  }
}

}  // namespace
}  // namespace tagloom
