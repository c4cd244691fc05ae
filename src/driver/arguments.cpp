// Settings from the command line; see arguments.h.
#include "driver/arguments.h"

namespace tagloom {

// Turns the argument strings into the units, tag lists and tag index of the formatter state, and
// measures a line's leading indentation. Defaults end in a comma and the "D," is skipped, so "D,p"
// gives the default list followed by "p,".
std::string buildTagList(std::string_view argument, std::string_view defaultPart) {
  std::string list;
  if (!argument.empty() && argument.front() == 'D') {
    list.assign(defaultPart);
    if (argument.size() > 2) list.append(argument.substr(2));
  } else {
    list.assign(argument);
  }
  list.push_back(',');
  return list;
}

int64_t markupUnitFrom(char c) {
  auto code = static_cast<unsigned char>(c);
  // A digit gives its value: '4' is code 52, so 4.
  return code == 't' ? TAB_UNIT : int64_t{code} - 48;
}

int64_t scriptUnitFrom(char c) {
  auto code = static_cast<unsigned char>(c);
  return code == 't' || code == 'n' ? int64_t{code} : int64_t{code} - 48;
}

void applyArguments(FormatterState& state, const Arguments& arguments) {
  state.markupUnit = markupUnitFrom(arguments.units.at(0));
  state.scriptUnit = scriptUnitFrom(arguments.units.at(1));
  state.indentTags = buildTagList(arguments.indentList, kDefaultIndentTags);
  state.breakTags = buildTagList(arguments.breakList, kDefaultBreakTags);
  state.verbatimTags = buildTagList(arguments.verbatimList, kDefaultVerbatimTags);
  // Must come after the three lists are set, since the index is built from them.
  state.tagIndex.build(state.indentTags, state.breakTags, state.verbatimTags);
}

int64_t measureBaseIndent(std::string_view line, int64_t markupUnit) {
  int64_t width = 0;
  for (char c : line) {
    if (c == '\t') {
      // Outside tab mode a tab at width 5 moves to 8, and one at width 4 also to 8.
      width = markupUnit == TAB_UNIT ? width + 1 : (width / 4 + 1) * 4;
    } else if (c == ' ') {
      if (markupUnit != TAB_UNIT) ++width;
    } else {
      break;
    }
  }
  return width;
}

}  // namespace tagloom
