// Re-laying a range of lines; see line_range.h.
#include "cli/line_range.h"

#include <string>

#include "io/line_reader.h"

namespace tagloom {

namespace {

// The number at the start of `text`, moving past it; nothing when no digit
// stands there or it does not fit.
std::optional<uint64_t> readNumber(std::string_view& text) {
  uint64_t value = 0;
  size_t digits = 0;
  for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits) {
    if (value > (UINT64_MAX - 9) / 10) return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(text[digits] - '0');
  }
  if (digits == 0) return std::nullopt;
  text.remove_prefix(digits);
  return value;
}

}  // namespace

std::optional<LineRange> parseLineRange(std::string_view text) {
  const std::optional<uint64_t> from = readNumber(text);
  if (!from || !text.starts_with('-')) return std::nullopt;
  text.remove_prefix(1);
  const std::optional<uint64_t> to = readNumber(text);
  if (!to || !text.empty() || *from == 0 || *to < *from) return std::nullopt;
  return LineRange{*from, *to};
}

StreamResult formatStreamLines(const Settings& settings, int fd, Writer& out, LineRange range) {
  StreamResult result;
  // Each line is laid out here first; only those of the range go out.
  std::string laid;
  StringSink laidSink(laid);
  Writer laidOut(laidSink);
  Formatter formatter(settings, laidOut);
  LineReader reader(fd, &out);
  std::string_view line;
  for (uint64_t number = 1; !out.failed() && reader.next(line); ++number) {
    if (number > range.to) {
      out.write(line);
      continue;
    }
    formatter.formatLine(line);
    laidOut.flush();
    out.write(number >= range.from ? std::string_view(laid) : line);
    laid.clear();
  }
  result.readError = reader.error();
  if (!out.flush()) result.writeError = out.error();
  return result;
}

}  // namespace tagloom
