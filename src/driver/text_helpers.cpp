// Shared text and indentation helpers; see text_helpers.h.
#include "driver/text_helpers.h"

namespace tagloom {

bool isListedTag(FormatterState& state, const std::string& list, std::string_view name) {
  if (name.empty() || name.front() == ',') return false;
  std::string& key = state.keyScratch;
  key.clear();
  key.push_back(',');
  for (char c : name) {
    key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  key.push_back(',');
  return list.find(key) != std::string::npos;
}

unsigned tagListsBySearch(FormatterState& state, std::string_view name) {
  unsigned lists = 0;
  if (isListedTag(state, state.indentTags, name)) lists |= IN_INDENT_TAGS;
  if (isListedTag(state, state.breakTags, name)) lists |= IN_BREAK_TAGS;
  if (isListedTag(state, state.verbatimTags, name)) lists |= IN_VERBATIM_TAGS;
  return lists;
}

namespace {

// a × b + c, held at the int64_t limits instead of overflowing. A count that
// large cannot be written anyway; holding its sign keeps "nothing for a count
// of 0 or less" right.
int64_t saturatedMulAdd(int64_t a, int64_t b, int64_t c) {
  int64_t product = 0;
  if (__builtin_mul_overflow(a, b, &product)) {
    product = (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
  }
  int64_t sum = 0;
  if (__builtin_add_overflow(product, c, &sum)) sum = c < 0 ? INT64_MIN : INT64_MAX;
  return sum;
}

}  // namespace

void writeIndent(FormatterState& state, int64_t unit, int64_t level, bool withBase) {
  int64_t base = withBase ? state.baseIndent : 0;
  if (unit == TAB_UNIT) {
    state.out.repeat('\t', saturatedMulAdd(1, level, base));
  } else {
    state.out.repeat(' ', saturatedMulAdd(unit, level, base));
  }
}

void copyLeadingBlanks(FormatterState& state) {
  const char* p = state.lineStart;
  const char* end = p;
  while (end < state.rawEnd && isBlank(*end)) ++end;
  state.out.write(p, end);
}

}  // namespace tagloom
