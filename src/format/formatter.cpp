// Line dispatch and whole-input runs; see formatter.h.
#include "format/formatter.h"

#include "format/comment.h"
#include "format/markup_layout.h"
#include "format/script_layout.h"
#include "format/text.h"
#include "io/line_reader.h"

namespace tagloom {

Formatter::Formatter(const Settings& settings, Writer& out, LiteralLog* literals)
    : settings_(settings), out_(out), literals_(literals) {
  // A selection of code begins inside a script element or a server block
  // whose opener lies before it.
  if (settings.startIn == CodeStart::Script) state_.markupState = MarkupState::Script;
  if (settings.startIn == CodeStart::Server) state_.markupState = MarkupState::Server;
}

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

void Formatter::formatLine(std::string_view text) {
  LayoutState& s = state_;
  if (!started_) {
    // A byte-order mark goes out first as it is; the layout sees only what
    // follows it.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
      out_.write(kByteOrderMark);
      text.remove_prefix(kByteOrderMark.size());
    }
    s.crlfLineEnds = text.size() >= 2 && text.substr(text.size() - 2) == "\r\n";
    started_ = true;
  }
  const char* rest = line_.begin(text.data(), text.data() + text.size());
  // Blank lines before the first line with text set nothing: that line
  // sets the base indentation.
  const bool holdsText = rest < line_.end;
  if (s.firstLine && holdsText) s.baseIndent = measureBaseIndent(text, settings_.markupUnit);
  FormatContext c{settings_, s, line_, out_, literals_};
  s.atLineStart = true;
  if (rest == line_.end) keepBlankLineInsideLiteral(c);
  while (rest < line_.end) {
    switch (s.markupState) {
      case MarkupState::Comment:
        rest = emitCommentSegment(c, rest);
        break;
      case MarkupState::Script:
        rest = emitScriptSegment(c, rest, CodeBlock::Script);
        break;
      case MarkupState::Server:
        rest = emitScriptSegment(c, rest, CodeBlock::Server);
        break;
      case MarkupState::KeptScript:
        rest = emitKeptScriptSegment(c, rest);
        break;
      default:
        rest = emitMarkupSegment(c, rest);
        break;
    }
  }
  writeLineBreak(c);
  if (holdsText) s.firstLine = false;
}

void Formatter::formatText(std::string_view text) {
  while (!text.empty() && !out_.failed()) {
    const size_t newline = text.find('\n');
    const size_t length = newline == std::string_view::npos ? text.size() : newline + 1;
    formatLine(text.substr(0, length));
    text.remove_prefix(length);
  }
}

int64_t measureBaseIndent(std::string_view line, const Unit& markupUnit) {
  int64_t width = 0;
  for (char c : line) {
    if (c == '\t') {
      width = markupUnit.tabs() ? width + 1 : (width / 4 + 1) * 4;
    } else if (c == ' ') {
      if (!markupUnit.tabs()) ++width;
    } else {
      break;
    }
  }
  return width;
}

std::string formatString(const Settings& settings, std::string_view input, LiteralLog* literals) {
  std::string output;
  // The layout mostly moves blanks: room for the input and a little more
  // spares the copies of a string that grows by doubling.
  output.reserve(input.size() + input.size() / 8);
  StringSink sink(output);
  Writer writer(sink);
  Formatter formatter(settings, writer, literals);
  formatter.formatText(input);
  writer.flush();
  return output;
}

void formatInto(const Settings& settings, std::string_view input, OutputSink& sink) {
  Writer writer(sink);
  Formatter formatter(settings, writer);
  formatter.formatText(input);
  writer.flush();
}

StreamResult formatStream(const Settings& settings, int fd, Writer& out) {
  StreamResult result;
  Formatter formatter(settings, out);
  LineReader reader(fd, &out);
  std::string_view line;
  while (!out.failed() && reader.next(line)) formatter.formatLine(line);
  result.readError = reader.error();
  if (!out.flush()) result.writeError = out.error();
  return result;
}

}  // namespace tagloom
