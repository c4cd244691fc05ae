// The settings of a run, fixed once from the four arguments (units and the
// three tag lists) and read-only from then on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "format/bytes.h"

namespace tagloom {

// An indentation unit: a number of spaces per level, one tab per level, or
// (for scripts) the lines' own leading blanks kept and no breaks inserted.
struct Unit {
  enum class Kind { Spaces, Tabs, KeepLayout };
  Kind kind = Kind::Spaces;
  int64_t width = 0;  // spaces per level; may be 0 or negative (then nothing is written)

  bool tabs() const { return kind == Kind::Tabs; }
  bool keepsLayout() const { return kind == Kind::KeepLayout; }
};

// The units a units character stands for: "t" is one tab per level, "n" (for
// scripts only) keeps the script lines' own layout, and any other byte stands
// for its code minus 48 spaces ("4" gives four). The byte whose code minus 48
// is the code of "t" (or, for scripts, of "n") has the same meaning.
Unit markupUnitFrom(char c);
Unit scriptUnitFrom(char c);

inline constexpr std::string_view kDefaultIndentTags = ",tr,td,div,ol,ul,";
inline constexpr std::string_view kDefaultBreakTags = ",html,head,body,title,meta,table,link,map,select,li,";
inline constexpr std::string_view kDefaultVerbatimTags = ",pre,style,";

// The indenting-list argument that stands for the elements as HTML defines
// them: "html" alone, or "html," followed by names to add.
bool isHtmlList(std::string_view argument);

// An argument that begins with "D" stands for the default list followed by
// the argument from its third character on; any other argument is taken as
// it is. Either way one "," is appended.
std::string buildTagList(std::string_view argument, std::string_view defaultPart);

// Tag names are looked up as they stand in the page, folded to lower case
// (A to Z only) by the hash and the comparison rather than copied first.
struct FoldedHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const {
    uint64_t hash = 1469598103934665603u;
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(lowerCase(c))) * 1099511628211u;
    return static_cast<size_t>(hash);
  }
};
struct FoldedEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (lowerCase(a[i]) != lowerCase(b[i])) return false;
    }
    return true;
  }
};

// A comma-bracketed list of lower-case tag names. A name is listed when
// ",name," (the name folded to lower case, A to Z only) occurs in the list.
class TagList {
 public:
  explicit TagList(std::string list);
  bool contains(std::string_view name) const;
  const std::string& text() const { return text_; }
  // The entries a name without a comma can be: those between two commas
  // that hold no upper-case letter (a folded name never matches one).
  const std::unordered_set<std::string, FoldedHash, FoldedEqual>& entries() const { return entries_; }

 private:
  std::string text_;
  std::unordered_set<std::string, FoldedHash, FoldedEqual> entries_;
};

// What the input begins in.
enum class CodeStart : uint8_t { Markup, Script, Server };

// What a tag name is listed as, one bit for each list.
enum TagKind : uint8_t { kIndentTag = 1, kBreakTag = 2, kVerbatimTag = 4 };

struct Settings {
  Unit markupUnit;
  Unit scriptUnit;
  TagList indentTags;
  TagList breakTags;
  TagList verbatimTags;
  // Whether script elements and server blocks ("?") are in the verbatim list.
  bool verbatimScript;
  bool verbatimServer;

  // The lists' entries with the kinds each is listed as: every tag of a page
  // is looked up once, not once for each list.
  std::unordered_map<std::string, uint8_t, FoldedHash, FoldedEqual> tagKinds;

  // The indenting list "html": every element that has content opens a
  // level, except those authors keep flat, and the names listed after
  // "html," as well; end tags that may be left out are implied as HTML
  // implies them. Tags move to lines of their own only by the line-break
  // list.
  bool htmlElements = false;
  // Markup inside a control structure of server code (between "<?php if
  // (...): ?>" and "<?php endif; ?>", "{ ?>" and "<?php } ?>") is one level
  // deeper.
  bool nestServerBlocks = false;
  // What the first line of the input is read as: markup, as a page begins;
  // or, for a selection of code, script code or the code of a server block.
  CodeStart startIn = CodeStart::Markup;

  // The TagKind bits of `name`: indentTags.contains(name) and so on.
  uint8_t kindsOf(std::string_view name) const;

  // Whether the start tag `name` opens a level with htmlElements.
  bool indentsInHtml(std::string_view name) const;

  // From the four arguments; the units argument must hold two bytes or more.
  static Settings fromArguments(std::string_view units, std::string_view indentList,
                                std::string_view breakList, std::string_view verbatimList);
};

}  // namespace tagloom
