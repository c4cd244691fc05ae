// One-line test cases and tables of them: run the whole filter on a string in
// memory.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "format/formatter.h"

namespace tagloom::test {

// The filter with the given units and lists.
inline std::string format(const std::string& units, const std::string& indentList, const std::string& breakList,
                          const std::string& verbatimList, std::string_view input) {
  return formatString(Settings::fromArguments(units, indentList, breakList, verbatimList), input);
}

// The filter with the given units and the three default lists.
inline std::string format(const std::string& units, std::string_view input) {
  return format(units, "D", "D", "D", input);
}

// The output of script lines in a script element at markup level 1 with the
// given units, without the lines that lead into it.
inline std::string script(std::string_view lines, const std::string& units = "4t") {
  const std::string lead = "<div>\n<script>\n";
  const std::string output = format(units, lead + std::string(lines));
  const std::string leadOutput = format(units, lead);
  EXPECT_EQ(output.substr(0, leadOutput.size()), leadOutput);
  return output.substr(leadOutput.size());
}

// A row of a table of whole documents: what `input` becomes under the given
// units and verbatim list, with the default indenting and line-break lists.
struct LayoutCase {
  const char* what;
  std::string_view input;
  std::string_view expected;
  const char* units = "4t";
  const char* verbatimList = "D";
};

inline void expectLayouts(const std::vector<LayoutCase>& cases) {
  ASSERT_FALSE(cases.empty());
  for (const LayoutCase& c : cases) {
    EXPECT_EQ(format(c.units, "D", "D", c.verbatimList, c.input), c.expected) << c.what;
  }
}

}  // namespace tagloom::test
