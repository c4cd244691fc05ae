// Settled layout: one pass of the filter is not always a fixed point, so the
// file modes run it again, each pass from a fresh state, until the text stops
// changing. Whoever formats a file and then checks it must get the same text.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "cli/arguments.h"

namespace tagloom {

inline constexpr int kMaxSettlePasses = 16;

// One whole pass of a formatter over a text.
using FormatPass = std::function<std::string(std::string_view)>;

struct SettleResult {
  bool settled = false;  // a pass left the text as it was
  int passes = 0;        // passes run, the one that changed nothing included
  std::string text;      // the settled text, or the last pass's output
};

// Applies `pass` to `input`, then to its output and so on, until a pass
// returns its input unchanged; gives up after `maxPasses` passes.
SettleResult settleLayout(std::string_view input, const FormatPass& pass,
                          int maxPasses = kMaxSettlePasses);

// The filter as a pass: every call is a fresh run with `arguments`.
FormatPass filterPass(const Arguments& arguments);

}  // namespace tagloom
