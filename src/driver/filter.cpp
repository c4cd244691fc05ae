// Whole-input runs of the filter; see filter.h.
#include "driver/filter.h"

#include <cstring>
#include <vector>

#include "driver/line_reader.h"
#include "driver/process_line.h"

namespace tagloom {

void formatLine(FormatterState& state, const char* begin, const char* end, const ByteMaps& maps) {
  if (state.firstLine) {
    state.baseIndent =
        measureBaseIndent(std::string_view(begin, static_cast<size_t>(end - begin)), state.markupUnit);
  }
  processLine(state, begin, end, maps);
}

void formatText(FormatterState& state, std::string_view input) {
  // The whole input is mapped at once, as the reader maps its blocks, so
  // that a run in memory takes the same paths as one over a stream.
  const char* p = input.data();
  const char* end = p + input.size();
  std::vector<uint64_t> storage(kMapCount * mapWords(input.size()));
  const ByteMaps maps = mapBytes(p, input.size(), storage.data());
  while (p < end) {
    const char* nl = findMarked(maps.base, maps.newline, p, end);
    const char* lineEnd = nl != nullptr ? nl + 1 : end;
    formatLine(state, p, lineEnd, maps);
    p = lineEnd;
  }
  // The maps go with this call's storage.
  state.lineMaps = ByteMaps{};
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
    formatLine(state, begin, end, reader.lineMaps());
  }
  state.lineMaps = ByteMaps{};
  result.readError = reader.error();
  if (!state.out.flush()) result.writeError = state.out.error();
  return result;
}

}  // namespace tagloom
