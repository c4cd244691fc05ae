// Repeating the filter until the layout settles; see settle.h.
#include "cli/settle.h"

#include <utility>

#include "format/formatter.h"

namespace tagloom {

SettleResult settleLayout(std::string_view input, const FormatPass& pass, int maxPasses) {
  SettleResult result;
  // The text the next pass reads: the input itself at first, so that it is
  // not copied, then the last pass's output.
  std::string_view current = input;
  while (result.passes < maxPasses) {
    std::string next = pass(current);
    ++result.passes;
    const bool same = next == current;
    result.text = std::move(next);
    current = result.text;
    if (same) {
      result.settled = true;
      break;
    }
  }
  if (result.passes == 0) result.text.assign(input);
  return result;
}

FormatPass filterPass(const Arguments& arguments) {
  return [settings = settingsFrom(arguments)](std::string_view text) { return formatString(settings, text); };
}

}  // namespace tagloom
