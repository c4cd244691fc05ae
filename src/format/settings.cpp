// Settings from the four arguments; see settings.h.
#include "format/settings.h"

#include <stdexcept>

namespace tagloom {

namespace {

constexpr int64_t kTabCode = 't';
constexpr int64_t kKeepLayoutCode = 'n';

int64_t unitCode(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code == kTabCode || code == kKeepLayoutCode ? code : int64_t{code} - 48;
}

}  // namespace

Unit markupUnitFrom(char c) {
  const auto code = static_cast<unsigned char>(c);
  const int64_t value = code == kTabCode ? kTabCode : int64_t{code} - 48;
  if (value == kTabCode) return Unit{Unit::Kind::Tabs, 0};
  return Unit{Unit::Kind::Spaces, value};
}

Unit scriptUnitFrom(char c) {
  const int64_t value = unitCode(c);
  if (value == kTabCode) return Unit{Unit::Kind::Tabs, 0};
  if (value == kKeepLayoutCode) return Unit{Unit::Kind::KeepLayout, 0};
  return Unit{Unit::Kind::Spaces, value};
}

std::string buildTagList(std::string_view argument, std::string_view defaultPart) {
  std::string list;
  if (!argument.empty() && argument.front() == 'D') {
    list.assign(defaultPart);
    if (argument.size() > 2) list.append(argument.substr(2));
  } else {
    list.assign(argument);
  }
  list.push_back(',');
  return list;
}

TagList::TagList(std::string list) : text_(std::move(list)) {
  // Every stretch between two commas is an entry; what stands before the
  // first comma is not, as no comma precedes it.
  size_t comma = text_.find(',');
  while (comma != std::string::npos) {
    const size_t next = text_.find(',', comma + 1);
    if (next == std::string::npos) break;
    entries_.emplace(text_, comma + 1, next - comma - 1);
    comma = next;
  }
}

bool TagList::contains(std::string_view name) const {
  if (name.empty() || name.front() == ',') return false;
  // ",name," with the name folded; most names fit the buffer on the stack.
  char shortKey[64];
  std::string longKey;
  char* key = shortKey;
  if (name.size() + 2 > sizeof shortKey) {
    longKey.resize(name.size() + 2);
    key = longKey.data();
  }
  key[0] = ',';
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    key[i + 1] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  key[name.size() + 1] = ',';
  const std::string_view folded(key + 1, name.size());
  if (folded.find(',') == std::string_view::npos) return entries_.find(folded) != entries_.end();
  // A name holding a comma can match several entries in a row.
  return text_.find(std::string_view(key, name.size() + 2)) != std::string::npos;
}

Settings Settings::fromArguments(std::string_view units, std::string_view indentList,
                                 std::string_view breakList, std::string_view verbatimList) {
  if (units.size() < 2) throw std::invalid_argument("the units need two characters");
  TagList verbatim(buildTagList(verbatimList, kDefaultVerbatimTags));
  const bool script = verbatim.contains("script");
  const bool server = verbatim.contains("?");
  return Settings{markupUnitFrom(units[0]),
                  scriptUnitFrom(units[1]),
                  TagList(buildTagList(indentList, kDefaultIndentTags)),
                  TagList(buildTagList(breakList, kDefaultBreakTags)),
                  std::move(verbatim),
                  script,
                  server};
}

}  // namespace tagloom
