// Turning the four positional arguments into settings, and measuring the base
// indentation on the first input line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "driver/formatter_state.h"

namespace tagloom {

inline constexpr std::string_view kDefaultIndentTags = ",tr,td,div,ol,ul,";
inline constexpr std::string_view kDefaultBreakTags =
    ",html,head,body,title,meta,table,link,map,select,li,";
inline constexpr std::string_view kDefaultVerbatimTags = ",pre,style,";

struct Arguments {
  std::string units;
  std::string indentList;
  std::string breakList;
  std::string verbatimList;
};

// An argument that begins with "D" stands for the default list followed by
// the argument from its third character on; any other argument is taken as
// it is. Either way one "," is appended.
std::string buildTagList(std::string_view argument, std::string_view defaultPart);

// The unit a units character stands for: "t" is the tab marker, "n" (script
// unit only) the keep-layout marker, anything else its code minus 48.
int64_t markupUnitFrom(char c);
int64_t scriptUnitFrom(char c);

// Sets units and lists. The units argument must hold at least two characters.
void applyArguments(FormatterState& state, const Arguments& arguments);

// Width of the leading run of spaces and tabs of `line`: tabs only for the
// tab unit; otherwise one per space, and tabs advance to the next multiple of 4.
int64_t measureBaseIndent(std::string_view line, int64_t markupUnit);

}  // namespace tagloom
