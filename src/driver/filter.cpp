// Whole-input runs of the filter; see filter.h.
#include "driver/filter.h"

#include <cstring>

#include "driver/line_reader.h"
#include "driver/process_line.h"

namespace tagloom {

void formatLine(FormatterState& state, const char* begin, const char* end) {
  if (state.firstLine) {
    state.baseIndent =
        measureBaseIndent(std::string_view(begin, static_cast<size_t>(end - begin)), state.markupUnit);
  }
  processLine(state, begin, end);
}

void formatText(FormatterState& state, std::string_view input) {
  const char* p = input.data();
  const char* end = p + input.size();
  while (p < end) {
    const void* nl = std::memchr(p, '\n', static_cast<size_t>(end - p));
    const char* lineEnd = nl != nullptr ? static_cast<const char*>(nl) + 1 : end;
    formatLine(state, p, lineEnd);
    p = lineEnd;
  }
}

std::string formatString(const Arguments& arguments, std::string_view input) {
  std::string output;
  StringSink sink(output);
  Writer writer(sink);
  FormatterState state(writer);
  applyArguments(state, arguments);
  formatText(state, input);
  writer.flush();
  return output;
}

StreamResult formatStream(FormatterState& state, int fd) {
  StreamResult result;
  LineReader reader(fd, &state.out);
  const char* begin = nullptr;
  const char* end = nullptr;
  while (!state.out.failed() && reader.next(begin, end)) {
    formatLine(state, begin, end);
  }
  result.readError = reader.error();
  if (!state.out.flush()) result.writeError = state.out.error();
  return result;
}

}  // namespace tagloom
