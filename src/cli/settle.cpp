// Repeating the filter until the layout settles; see settle.h.
#include "cli/settle.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "format/formatter.h"

namespace tagloom {

namespace {

// Takes a pass's output and compares it with the text it should equal,
// refusing the first write that differs so that the pass stops there.
class ComparingSink : public OutputSink {
 public:
  explicit ComparingSink(std::string_view expected) : expected_(expected) {}

  bool write(const char* data, size_t size) override {
    if (size > expected_.size() - at_ || std::memcmp(expected_.data() + at_, data, size) != 0) {
      differs_ = true;
      errno = ECANCELED;
      return false;
    }
    at_ += size;
    return true;
  }

  bool same() const { return !differs_ && at_ == expected_.size(); }

 private:
  std::string_view expected_;
  size_t at_ = 0;
  bool differs_ = false;
};

}  // namespace

std::string FormatPass::operator()(std::string_view text) const {
  std::string out;
  StringSink sink(out);
  write_(text, sink);
  return out;
}

bool FormatPass::leavesAsIs(std::string_view text) const {
  ComparingSink sink(text);
  write_(text, sink);
  return sink.same();
}

SettleResult settleLayout(std::string_view input, const FormatPass& pass, int maxPasses) {
  SettleResult result;
  // The text the next pass reads: the input itself at first, so that it is
  // not copied, then the last pass's output.
  std::string_view current = input;
  while (result.passes < maxPasses) {
    ++result.passes;
    if (pass.leavesAsIs(current)) {
      result.settled = true;
      break;
    }
    if (result.passes == maxPasses) break;
    std::string next = pass(current);
    result.text = std::move(next);
    current = result.text;
  }
  if (current.data() == input.data()) result.text.assign(input);
  return result;
}

FormatPass filterPass(const Arguments& arguments) {
  return FormatPass::writing([settings = settingsFrom(arguments)](std::string_view text, OutputSink& sink) {
    formatInto(settings, text, sink);
  });
}

}  // namespace tagloom
