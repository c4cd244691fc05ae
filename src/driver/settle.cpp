// Repeating the filter until the layout settles; see settle.h.
#include "driver/settle.h"

#include <utility>

#include "driver/filter.h"

namespace tagloom {

// Feeds each pass the text the previous one returned. The pass that changes nothing is counted
// too: a text already right after one pass takes two.
SettleResult settleLayout(std::string_view input, const FormatPass& pass, int maxPasses) {
  SettleResult result;
  result.text.assign(input);
  while (result.passes < maxPasses) {
    std::string next = pass(result.text);
    ++result.passes;
    if (next == result.text) {
      result.settled = true;
      break;
    }
    result.text = std::move(next);
  }
  return result;
}

FormatPass filterPass(const Arguments& arguments) {
  // Captured by copy, so the pass stays usable after the caller's arguments are gone.
  return [arguments](std::string_view text) { return formatString(arguments, text); };
}

}  // namespace tagloom
