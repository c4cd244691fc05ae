// The values a setting given by name may take: units in their documented
// forms only, and tag lists in a forgiving form (leading comma optional,
// names in any case) brought to the plain form the formatter reads. The
// settings by position keep their historical reading and are not checked.
#pragma once

#include <string>
#include <string_view>

namespace tagloom {

// Whether `units` is a documented units value: t or a digit (markup), then
// t, n or a digit (scripts), such as 4t, 2n or tt.
bool isDocumentedUnits(std::string_view units);

// Whether `operand` may begin the four settings by position: a documented
// units value, or one with the historical upper-case T or N, which stand for
// their character code minus 48 spaces.
bool mayBePositionalUnits(std::string_view operand);

// Empty when `units` is documented; else what is wrong, after `source`
// (such as "--units").
std::string unitsProblem(std::string_view units, std::string_view source);

struct TagListValue {
  std::string list;     // the plain form: D or D,name,name or ,name,name
  std::string problem;  // not empty: refused, and why (after `source`)
};

// Entries are separated by commas; empty entries are dropped; a first entry
// of D stands for the default list; every other entry is a tag name, folded
// to lower case. A name holding a blank, a quote, <, >, / or = is refused.
// With `htmlValue` (the indenting list), a first entry of html, in any
// letter case, stands for the elements as HTML defines them, as D stands for
// the default list.
TagListValue normalizeTagList(std::string_view value, std::string_view source, bool htmlValue = false);

}  // namespace tagloom
