// A formatter state over lines held by the test, for driving the markup and
// comment scanners directly, and a readable rendering of what they cut.
#pragma once

#include <string>
#include <vector>

#include "driver/formatter_state.h"
#include "driver/text_helpers.h"
#include "markup/comment.h"
#include "markup/markup_scanner.h"
#include "state_fixture.h"

namespace tagloom::test {

inline const char* stateName(int32_t state) {
  switch (state) {
    case MS_READY: return "READY";
    case MS_TAG_DONE: return "TAG_DONE";
    case MS_COMMENT: return "COMMENT";
    case MS_SCRIPT: return "SCRIPT";
    case MS_SERVER: return "SERVER";
    case MS_IN_TAG: return "IN_TAG";
    case MS_TAG_SERVER: return "TAG_SERVER";
    case MS_TAG_DQ: return "TAG_DQ";
    case MS_TAG_DQ_SERVER: return "TAG_DQ_SERVER";
    case MS_TAG_SQ: return "TAG_SQ";
    case MS_TAG_SQ_SERVER: return "TAG_SQ_SERVER";
    default: return "?";
  }
}

struct ScannerFixture : StateFixture {
  std::string line;

  // Makes `text` the current line, trimmed as the run loop trims it; returns
  // the start of the trimmed rest.
  const char* setLine(const std::string& text) {
    line = text;
    state.lineStart = line.data();
    state.lineEnd = line.data() + line.size();
    state.rawEnd = state.lineEnd;
    state.markupCache.reset();
    state.lineMaps = ByteMaps{};
    return trimSet(state, line.data());
  }

  // Every segment of every line, one per entry: "{text} name=N closing STATE".
  // Comment text is shown as "comment{...}"; the rest of a line that a script
  // or server block takes is shown as "code{...}".
  std::vector<std::string> cut(const std::vector<std::string>& lines) {
    std::vector<std::string> found;
    for (const std::string& text : lines) {
      const char* rest = setLine(text);
      while (rest < state.lineEnd) {
        if (state.markupState == MS_COMMENT) {
          const char* next = scanCommentSegment(state, rest);
          found.push_back("comment{" + std::string(rest, next) + "} " + stateName(state.markupState));
          rest = next;
          continue;
        }
        if (state.markupState == MS_SCRIPT || state.markupState == MS_SERVER) {
          found.push_back("code{" + std::string(rest, state.lineEnd) + "}");
          break;
        }
        MarkupSegment segment;
        const char* next = scanMarkupSegment(state, rest, segment);
        std::string shown = "{" + std::string(segment.begin, segment.end) + "}";
        if (!segment.name.empty()) shown += " name=" + std::string(segment.name);
        if (segment.closing) shown += " closing";
        found.push_back(shown + " " + stateName(state.markupState));
        rest = next;
      }
    }
    return found;
  }
};

}  // namespace tagloom::test
