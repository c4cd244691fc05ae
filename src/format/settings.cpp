// Settings from the four arguments; see settings.h.
#include "format/settings.h"

#include <stdexcept>

#include "format/html_elements.h"

namespace tagloom {

namespace {

// Turns the four arguments into a Settings value. Settings::fromArguments decodes the two unit
// bytes, builds the three tag lists and then merges their entries into tagKinds, so that kindsOf
// answers for a comma-free name with one hash lookup. A name that holds a comma bypasses that map
// and is searched for in the text of the lists. The map is filled once, so a list changed later
// would no longer agree with it.
constexpr int64_t kTabCode = 't';
constexpr int64_t kKeepLayoutCode = 'n';

int64_t unitCode(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code == kTabCode || code == kKeepLayoutCode ? code : int64_t{code} - 48;
}

}  // namespace

// "n" is not special here: its code 110 gives 62 spaces, while scriptUnitFrom takes it as keeping
// the layout.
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

bool isHtmlList(std::string_view argument) { return argument == "html" || argument.substr(0, 5) == "html,"; }

// With the default ",pre,style,", "D,nav" gives ",pre,style,nav,"; the second character is dropped
// whatever it is. An argument without a leading comma loses its first name: "nav,main" becomes
// "nav,main,", where no comma precedes "nav".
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

namespace {

bool holdsComma(std::string_view name) {
  for (char c : name) {
    if (c == ',') return true;
  }
  return false;
}

bool holdsUpperCase(std::string_view name) {
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') return true;
  }
  return false;
}

}  // namespace

TagList::TagList(std::string list) : text_(std::move(list)) {
  // Every stretch between two commas is an entry; what stands before the
  // first comma is not, as no comma precedes it.
  size_t comma = text_.find(',');
  while (comma != std::string::npos) {
    // The comma that ends one entry also begins the next: in ",tr,td," the commas at 0, 3 and 6
    // bound "tr" and "td".
    const size_t next = text_.find(',', comma + 1);
    if (next == std::string::npos) break;
    const std::string_view entry = std::string_view(text_).substr(comma + 1, next - comma - 1);
    // The set compares without regard to case, so a stored "DIV" would wrongly match "div".
    if (!holdsUpperCase(entry)) entries_.emplace(entry);
    comma = next;
  }
}

bool TagList::contains(std::string_view name) const {
  if (name.empty() || name.front() == ',') return false;
  if (!holdsComma(name)) return entries_.find(name) != entries_.end();
  // A name holding a comma can match several entries in a row: ",name,"
  // folded is looked for in the whole list.
  std::string key = ",";
  // Only the name is folded, never the list. "TD,div" becomes ",td,div,", which occurs in the
  // default indenting list.
  for (char c : name) key.push_back(lowerCase(c));
  key.push_back(',');
  return text_.find(key) != std::string::npos;
}

uint8_t Settings::kindsOf(std::string_view name) const {
  if (name.empty() || name.front() == ',') return 0;
  // Entries never contain a comma, so tagKinds cannot hold such a name and each list is asked
  // instead.
  if (holdsComma(name)) {
    return static_cast<uint8_t>((indentTags.contains(name) ? kIndentTag : 0) | (breakTags.contains(name) ? kBreakTag : 0) |
                                (verbatimTags.contains(name) ? kVerbatimTag : 0));
  }
  const auto found = tagKinds.find(name);
  return found == tagKinds.end() ? 0 : found->second;
}

bool Settings::indentsInHtml(std::string_view name) const {
  // The list is asked first, so a listed name indents even if it is a void or flat element.
  if ((kindsOf(name) & kIndentTag) != 0) return true;
  return isElementName(name) && !isVoidElement(name) && !isFlatElement(name);
}

namespace {

// The indenting list: with "html," the names after it (the elements
// themselves are known without a list).
TagList indentListFrom(std::string_view argument) {
  // Dropping four characters keeps the comma after "html": "html,nav" gives ",nav,", and "html"
  // alone gives ",", which has no entries.
  if (isHtmlList(argument)) return TagList(std::string(argument.substr(4)) + ",");
  return TagList(buildTagList(argument, kDefaultIndentTags));
}

}  // namespace

Settings Settings::fromArguments(std::string_view units, std::string_view indentList,
                                 std::string_view breakList, std::string_view verbatimList) {
  if (units.size() < 2) throw std::invalid_argument("the units need two characters");
  TagList verbatim(buildTagList(verbatimList, kDefaultVerbatimTags));
  // Both flags are read before the list is moved into settings below.
  const bool script = verbatim.contains("script");
  const bool server = verbatim.contains("?");
  // The values are matched to the members by position, so their order must follow the declaration
  // of Settings.
  Settings settings{markupUnitFrom(units[0]),
                    scriptUnitFrom(units[1]),
                    indentListFrom(indentList),
                    TagList(buildTagList(breakList, kDefaultBreakTags)),
                    std::move(verbatim),
                    script,
                    server,
                    {}};
  settings.htmlElements = isHtmlList(indentList);
  for (const auto& [list, kind] : {std::pair{&settings.indentTags, kIndentTag}, std::pair{&settings.breakTags, kBreakTag},
                                   std::pair{&settings.verbatimTags, kVerbatimTag}}) {
    // A new name starts at 0 and gathers one bit per list: indenting and line-break together give
    // 1 | 2 = 3.
    for (const std::string& entry : list->entries()) settings.tagKinds[entry] |= kind;
  }
  return settings;
}

}  // namespace tagloom
