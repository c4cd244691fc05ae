// Settled layout: one pass of the filter is not always a fixed point, so the
// file modes run it again, each pass from a fresh state, until the text stops
// changing. Whoever formats a file and then checks it must get the same text.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "cli/arguments.h"
#include "io/writer.h"

namespace tagloom {

inline constexpr int kMaxSettlePasses = 16;

// One whole pass of a formatter over a text. Its output is written to a sink
// as it comes, so that a pass can be compared with a text without a copy.
class FormatPass {
 public:
  using Writing = std::function<void(std::string_view, OutputSink&)>;

  FormatPass() = default;
  static FormatPass writing(Writing write) {
    FormatPass pass;
    pass.write_ = std::move(write);
    return pass;
  }
  // A pass given as a function that returns the new text.
  template <typename Returning>
    requires(!std::is_same_v<std::remove_cvref_t<Returning>, FormatPass> &&
             std::is_invocable_r_v<std::string, const Returning&, std::string_view>)
  FormatPass(Returning returning)  // NOLINT(google-explicit-constructor)
      : write_([returning = std::move(returning)](std::string_view text, OutputSink& sink) {
          const std::string out = returning(text);
          sink.write(out.data(), out.size());
        }) {}

  explicit operator bool() const { return static_cast<bool>(write_); }
  std::string operator()(std::string_view text) const;
  // Whether the pass gives `text` back as it is. Its output is compared as it
  // comes, and the pass stops at the first difference.
  bool leavesAsIs(std::string_view text) const;

 private:
  Writing write_;
};

struct SettleResult {
  bool settled = false;  // a pass left the text as it was
  int passes = 0;        // passes run, the one that changed nothing included
  std::string text;      // the settled text, or the last pass's output
};

// Applies `pass` to `input`, then to its output and so on, until a pass
// returns its input unchanged; gives up after `maxPasses` passes. The pass
// that confirms is only compared, so at most the input and two texts are
// held at once, and one text while the first pass changes it.
SettleResult settleLayout(std::string_view input, const FormatPass& pass,
                          int maxPasses = kMaxSettlePasses);

// The filter as a pass: every call is a fresh run with `arguments`.
FormatPass filterPass(const Arguments& arguments);

}  // namespace tagloom
