// Drives the markup and comment scanners over lines held by the test, and
// renders what they cut readably.
#pragma once

#include <string>
#include <vector>

#include "format/comment.h"
#include "format/context_fixture.h"
#include "format/markup_scanner.h"

namespace tagloom::test {

inline const char* stateName(MarkupState state) {
  switch (state) {
    case MarkupState::Ready: return "READY";
    case MarkupState::TagDone: return "TAG_DONE";
    case MarkupState::Comment: return "COMMENT";
    case MarkupState::Script: return "SCRIPT";
    case MarkupState::Server: return "SERVER";
    case MarkupState::KeptScript: return "KEPT_SCRIPT";
    case MarkupState::InTag: return "IN_TAG";
    case MarkupState::TagServer: return "TAG_SERVER";
    case MarkupState::TagDq: return "TAG_DQ";
    case MarkupState::TagDqServer: return "TAG_DQ_SERVER";
    case MarkupState::TagSq: return "TAG_SQ";
    case MarkupState::TagSqServer: return "TAG_SQ_SERVER";
  }
  return "?";
}

struct ScannerFixture : ContextFixture {
  // Every segment of every line, one per entry: "{text} name=N closing STATE".
  // Comment text is shown as "comment{...}"; the rest of a line that a script
  // or server block takes is shown as "code{...}".
  std::vector<std::string> cut(const std::vector<std::string>& lines) {
    std::vector<std::string> found;
    for (const std::string& text : lines) {
      const char* rest = setLine(text);
      while (rest < lineContext.end) {
        if (state.markupState == MarkupState::Comment) {
          output.clear();
          const char* next = emitCommentSegment(context, rest);
          found.push_back("comment{" + std::string(rest, next) + "} " + stateName(state.markupState));
          rest = next;
          continue;
        }
        if (state.markupState == MarkupState::Script || state.markupState == MarkupState::Server ||
            state.markupState == MarkupState::KeptScript) {
          found.push_back("code{" + std::string(rest, lineContext.end) + "}");
          break;
        }
        const MarkupSegment segment = scanMarkupSegment(lineContext, state.markupState, rest);
        std::string shown = "{" + std::string(segment.begin, segment.end) + "}";
        if (!segment.name.empty()) shown += " name=" + std::string(segment.name);
        if (segment.closing) shown += " closing";
        found.push_back(shown + " " + stateName(state.markupState));
        rest = segment.end;
      }
    }
    return found;
  }
};

}  // namespace tagloom::test
