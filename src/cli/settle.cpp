// Repeating the filter until the layout settles; see settle.h.
#include "cli/settle.h"

#include <utility>

#include "format/formatter.h"

namespace tagloom {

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
  return [settings = settingsFrom(arguments)](std::string_view text) { return formatString(settings, text); };
}

}  // namespace tagloom
