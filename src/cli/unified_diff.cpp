// Unified diffs; see unified_diff.h.
#include "cli/unified_diff.h"

#include <cstddef>
#include <vector>

#include <dtl/dtl.hpp>

namespace tagloom {

namespace {

using Lines = std::vector<std::string_view>;

// Each line keeps its "\n"; a last line without one is a line too.
Lines splitLines(std::string_view text) {
  Lines lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    size_t end = nl == std::string_view::npos ? text.size() : nl + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

struct Step {
  std::string_view line;
  char mark;  // ' ', '-' or '+'
};

std::vector<Step> editScript(const Lines& before, const Lines& after) {
  // dtl works in rounds of bounded memory on long inputs by itself; its
  // "huge" mode would only reserve that memory up front, for every file.
  dtl::Diff<std::string_view, Lines> diff(before, after);
  diff.compose();
  const auto sequence = diff.getSes().getSequence();
  std::vector<Step> steps;
  steps.reserve(sequence.size());
  for (const auto& [line, info] : sequence) {
    steps.push_back(Step{line, info.type == dtl::SES_ADD ? '+' : info.type == dtl::SES_DELETE ? '-' : ' '});
  }
  return steps;
}

class Printer {
 public:
  Printer(std::string& out, bool color) : out_(out), color_(color) {}

  // An empty `colorCode` leaves the line plain.
  void line(std::string_view colorCode, std::string_view text) {
    const bool colored = color_ && !colorCode.empty();
    if (colored) out_ += colorCode;
    out_ += text;
    if (colored) out_ += "\033[m";
    out_ += '\n';
  }

  void step(const Step& s) {
    const bool ended = !s.line.empty() && s.line.back() == '\n';
    std::string text(1, s.mark);
    text += s.line.substr(0, ended ? s.line.size() - 1 : s.line.size());
    line(s.mark == '-' ? "\033[31m" : s.mark == '+' ? "\033[32m" : "", text);
    if (!ended) line("", "\\ No newline at end of file");
  }

 private:
  std::string& out_;
  bool color_;
};

// "start,count" of a hunk side; diff leaves out a count of 1, and an empty
// side names the line before it.
std::string range(size_t start, size_t count) {
  if (count == 1) return std::to_string(start);
  return std::to_string(count == 0 ? start - 1 : start) + "," + std::to_string(count);
}

}  // namespace

std::string unifiedDiff(std::string_view before, std::string_view after, std::string_view name, bool color) {
  if (before == after) return {};
  const std::vector<Step> steps = editScript(splitLines(before), splitLines(after));
  std::string out;
  Printer print(out, color);
  print.line("\033[1m", "--- a/" + std::string(name));
  print.line("\033[1m", "+++ b/" + std::string(name));

  // oldLine[i] and newLine[i]: the 1-based line numbers at step i.
  std::vector<size_t> oldLine(steps.size() + 1, 1);
  std::vector<size_t> newLine(steps.size() + 1, 1);
  for (size_t i = 0; i < steps.size(); ++i) {
    oldLine[i + 1] = oldLine[i] + (steps[i].mark != '+' ? 1 : 0);
    newLine[i + 1] = newLine[i] + (steps[i].mark != '-' ? 1 : 0);
  }

  const size_t context = kDiffContext;
  size_t i = 0;
  while (i < steps.size()) {
    while (i < steps.size() && steps[i].mark == ' ') ++i;
    if (i == steps.size()) break;
    // A hunk runs from `context` lines before its first change to `context`
    // lines after its last; changes closer than twice that share a hunk.
    const size_t begin = i >= context ? i - context : 0;
    size_t lastChange = i;
    size_t j = i;
    while (j < steps.size()) {
      if (steps[j].mark != ' ') {
        lastChange = j;
      } else if (j - lastChange > 2 * context) {
        break;
      }
      ++j;
    }
    const size_t end = std::min(steps.size(), lastChange + 1 + context);
    print.line("\033[36m", "@@ -" + range(oldLine[begin], oldLine[end] - oldLine[begin]) + " +" +
                                            range(newLine[begin], newLine[end] - newLine[begin]) + " @@");
    for (size_t k = begin; k < end; ++k) print.step(steps[k]);
    i = end;
  }
  return out;
}

}  // namespace tagloom
