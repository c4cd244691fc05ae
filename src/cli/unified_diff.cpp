// Unified diffs; see unified_diff.h.
#include "cli/unified_diff.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <dtl/dtl.hpp>

#include "cli/blank_check.h"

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

bool isLayoutByte(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// How many bytes of `line` are not blanks or line ends.
size_t contentSize(std::string_view line) {
  return static_cast<size_t>(std::count_if(line.begin(), line.end(), [](char c) { return !isLayoutByte(c); }));
}

std::vector<size_t> contentSizes(const Lines& lines) {
  std::vector<size_t> sizes(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) sizes[i] = contentSize(lines[i]);
  return sizes;
}

// For texts that differ only in blanks and line breaks, in one walk: every
// byte other than those stands at the same place in the stream of such bytes
// on both sides, so a line is kept when the other side has the same line
// starting at the same place in that stream. Between kept lines, the side
// that is behind in the stream goes on; lines that start at the same place
// and differ (a line indented anew) are one removed and one added.
std::vector<Step> alignedScript(const Lines& before, const Lines& after) {
  const std::vector<size_t> oldSize = contentSizes(before);
  const std::vector<size_t> newSize = contentSizes(after);
  std::vector<Step> steps;
  steps.reserve(std::max(before.size(), after.size()));
  size_t i = 0;
  size_t j = 0;
  uint64_t oldAt = 0;  // where line i of `before` starts in the stream
  uint64_t newAt = 0;
  auto remove = [&] {
    steps.push_back(Step{before[i], '-'});
    oldAt += oldSize[i++];
  };
  auto add = [&] {
    steps.push_back(Step{after[j], '+'});
    newAt += newSize[j++];
  };
  while (i < before.size() || j < after.size()) {
    if (j == after.size() || (i < before.size() && oldAt < newAt)) {
      remove();
    } else if (i == before.size() || newAt < oldAt) {
      add();
    } else if (before[i] == after[j]) {
      steps.push_back(Step{before[i], ' '});
      oldAt += oldSize[i++];
      newAt += newSize[j++];
    } else if (oldSize[i] == 0 && newSize[j] != 0) {
      remove();  // a blank line of its own: the line after it may still be kept
    } else if (newSize[j] == 0 && oldSize[i] != 0) {
      add();
    } else {
      remove();
      add();
    }
  }
  return steps;
}

// For any two texts: the shortest edit script, from dtl. Its cost grows with
// the product of the lengths of what differs.
std::vector<Step> shortestScript(const Lines& before, const Lines& after) {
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

// Within each run of changed lines, the removed ones come first, as diff and
// git print them.
void removedBeforeAdded(std::vector<Step>& steps) {
  auto changed = [](const Step& s) { return s.mark != ' '; };
  auto run = steps.begin();
  while ((run = std::find_if(run, steps.end(), changed)) != steps.end()) {
    auto end = std::find_if_not(run, steps.end(), changed);
    std::stable_partition(run, end, [](const Step& s) { return s.mark == '-'; });
    run = end;
  }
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

// Whether git would write `name` in quotes: it holds a quote, a backslash, a
// control byte or a byte above 127; or a blank, which patch would take for
// the end of the name.
bool needsQuotes(std::string_view name) {
  return std::any_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte >= 0x7f || c == '"' || c == '\\';
  });
}

void appendEscaped(std::string& out, unsigned char byte) {
  static constexpr std::string_view kNamed = "\a\b\t\n\v\f\r";
  static constexpr std::string_view kLetters = "abtnvfr";
  if (const size_t k = kNamed.find(static_cast<char>(byte)); byte != 0 && k != std::string_view::npos) {
    out += '\\';
    out += kLetters[k];
  } else if (byte == '"' || byte == '\\') {
    out += '\\';
    out += static_cast<char>(byte);
  } else if (byte < ' ' || byte >= 0x7f) {
    out += '\\';
    out += static_cast<char>('0' + (byte >> 6));
    out += static_cast<char>('0' + ((byte >> 3) & 7));
    out += static_cast<char>('0' + (byte & 7));
  } else {
    out += static_cast<char>(byte);
  }
}

}  // namespace

std::string diffHeaderName(std::string_view side, std::string_view name) {
  std::string path = std::string(side) + std::string(name);
  if (!needsQuotes(path)) return path;
  std::string quoted = "\"";
  for (char c : path) appendEscaped(quoted, static_cast<unsigned char>(c));
  return quoted + "\"";
}

std::string unifiedDiff(std::string_view before, std::string_view after, std::string_view name, bool color) {
  if (before == after) return {};
  const Lines oldLines = splitLines(before);
  const Lines newLines = splitLines(after);
  std::vector<Step> steps = sameApartFromBlanks(before, after) ? alignedScript(oldLines, newLines)
                                                               : shortestScript(oldLines, newLines);
  removedBeforeAdded(steps);
  std::string out;
  Printer print(out, color);
  print.line("\033[1m", "--- " + diffHeaderName("a/", name));
  print.line("\033[1m", "+++ " + diffHeaderName("b/", name));

  // The 1-based line numbers on both sides at step `at`, moved forward only.
  size_t at = 0;
  size_t oldLine = 1;
  size_t newLine = 1;
  auto moveTo = [&](size_t to) {
    for (; at < to; ++at) {
      oldLine += steps[at].mark != '+' ? 1 : 0;
      newLine += steps[at].mark != '-' ? 1 : 0;
    }
  };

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
    moveTo(begin);
    const size_t oldStart = oldLine;
    const size_t newStart = newLine;
    moveTo(end);
    print.line("\033[36m", "@@ -" + range(oldStart, oldLine - oldStart) + " +" + range(newStart, newLine - newStart) +
                               " @@");
    for (size_t k = begin; k < end; ++k) print.step(steps[k]);
    i = end;
  }
  return out;
}

}  // namespace tagloom
