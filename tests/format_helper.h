// One-line test cases: run the whole filter on a string in memory.
#pragma once

#include <string>
#include <string_view>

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

}  // namespace tagloom::test
