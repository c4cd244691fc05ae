// The one record of settings and line-spanning layout state that every
// formatter reads and writes. A run creates one and passes it by reference;
// nothing here is global, so several runs can coexist (tests, in-place mode).
#pragma once

#include <cstdint>
#include <string>

#include "driver/byte_maps.h"
#include "driver/tag_list_index.h"
#include "driver/writer.h"
#include "markup/markup_cache.h"
#include "script/script_cache.h"

namespace tagloom {

// What the next markup character belongs to. The numeric values matter: the
// scanner treats values below 2 as "between segments" and 9 and above as
// "inside a tag".
enum MarkupStateValue : int32_t {
  MS_READY = 0,
  MS_TAG_DONE = 1,
  MS_COMMENT = 2,
  MS_SCRIPT = 3,
  MS_SERVER = 4,
  MS_IN_TAG = 9,
  MS_TAG_SERVER = 10,
  MS_TAG_DQ = 20,
  MS_TAG_DQ_SERVER = 21,
  MS_TAG_SQ = 30,
  MS_TAG_SQ_SERVER = 31,
};

// What the next script character belongs to. Only tokens whose state is below
// 10 may be cut at an end tag; 12 and above describe unfinished tokens that
// survive line ends.
enum TokenStateValue : int32_t {
  TS_NONE = 0,
  TS_WORD = 1,
  TS_OTHER = 2,
  TS_SEMICOLON = 3,
  TS_OPEN_BRACE = 10,
  TS_CLOSE_BRACE = 11,
  TS_DQ_STRING = 12,
  TS_SQ_STRING = 13,
  TS_PARENS = 14,
  TS_BLOCK_COMMENT = 15,
  TS_PAREN_DQ = 20,
  TS_PAREN_SQ = 21,
};

// Indentation units: a number of spaces per level, or one of these markers.
inline constexpr int64_t TAB_UNIT = 't';          // one tab per level
inline constexpr int64_t KEEP_LAYOUT_UNIT = 'n';  // scripts keep their own blanks

struct FormatterState {
  explicit FormatterState(Writer& writer) : out(writer) {}

  // Settings, fixed once the arguments are read.
  int64_t markupUnit = 0;
  int64_t scriptUnit = 0;
  int64_t baseIndent = 0;
  std::string indentTags;
  std::string breakTags;
  std::string verbatimTags;
  // The three lists cut into their items, for tagListsOf. Built by
  // applyArguments; rebuild it whenever a list changes.
  TagListIndex tagIndex;

  // Line-spanning state. Counters are 64-bit: a long input can push them past
  // what 32 bits hold.
  int32_t markupState = MS_READY;
  int32_t tokenState = TS_NONE;
  int64_t depth = 0;
  int64_t scriptBraceDepth = 0;
  int64_t serverBraceDepth = 0;
  int32_t verbatimMode = 0;  // 0 off, 2 after an opening verbatim tag, 1 after a closing one
  bool dedentPending = false;
  bool breakPending = false;
  int64_t commentNest = 0;
  int64_t parenDepth = 0;
  int64_t statementIndent = 0;
  int64_t savedDepth = 0;
  bool atLineStart = true;
  bool firstLine = true;

  // The input line being laid out: lineStart is its first byte (its own
  // leading blanks included), lineEnd the end of its trimmed text, rawEnd the
  // end of the line as read. Positions handed between the formatters point
  // into [lineStart, lineEnd].
  const char* lineStart = nullptr;
  const char* lineEnd = nullptr;
  const char* rawEnd = nullptr;
  // Where the line's "<" and ">" are, when the reader has mapped its bytes.
  ByteMaps lineMaps;

  // Per-line search memory of the scanners, so that no search re-reads the
  // rest of a long line for every segment or token. Reset for every line.
  MarkupCache markupCache;
  ScriptCache scriptCache;

  // Scratch text reused by the tag-list lookup, to avoid an allocation per tag.
  std::string keyScratch;

  Writer& out;
};

}  // namespace tagloom
