// Element kinds and the end tags that a start tag implies; see html_elements.h.
#include "format/html_elements.h"

#include <array>
#include <initializer_list>
#include <vector>

#include "format/open_elements.h"
#include "format/settings.h"

namespace tagloom {

namespace {

template <typename List>
bool among(std::string_view name, const List& names) {
  for (std::string_view n : names) {
    if (FoldedEqual{}(name, n)) return true;
  }
  return false;
}

// A start tag of one of `starts` closes the nearest open element of one of
// `closes`, unless an element of `stops` was opened inside it.
using Names = std::vector<std::string_view>;
struct ImpliedEnd {
  Names starts;
  Names closes;
  Names stops;
};

// Elements that close an open paragraph, and the elements a paragraph
// cannot be closed across.
const Names kParagraphClosers = {
    "address", "article", "aside", "blockquote", "center", "details", "dialog", "dir", "div", "dl",
    "fieldset", "figcaption", "figure", "footer", "form", "h1", "h2", "h3", "h4", "h5", "h6", "header",
    "hgroup", "main", "menu", "nav", "ol", "p", "pre", "section", "summary", "table", "ul", "li", "dd", "dt",
    "listing", "xmp", "search"};
const Names kParagraphScope = {
    "button", "table", "td", "th", "caption", "object", "applet", "marquee", "template", "html"};

const std::array<ImpliedEnd, 9> kImpliedEnds = {{
    {kParagraphClosers, {"p"}, kParagraphScope},
    {{"li"}, {"li"}, {"ul", "ol", "menu"}},
    {{"dt", "dd"}, {"dt", "dd"}, {"dl"}},
    {{"td", "th"}, {"td", "th"}, {"tr", "table"}},
    {{"tr"}, {"tr", "td", "th"}, {"thead", "tbody", "tfoot", "table"}},
    {{"thead", "tbody", "tfoot"}, {"thead", "tbody", "tfoot", "tr", "td", "th"}, {"table"}},
    {{"option"}, {"option"}, {"select", "datalist", "optgroup"}},
    {{"optgroup"}, {"optgroup", "option"}, {"select"}},
    {{"rb", "rt", "rtc", "rp"}, {"rb", "rt", "rp"}, {"ruby"}},
}};

// The outermost of the nearest open elements named in `rule.closes` that no
// element of `rule.stops` lies inside, or npos.
size_t applyRule(const OpenElements& open, const ImpliedEnd& rule) {
  size_t stop = 0;
  bool stopped = false;
  for (std::string_view name : rule.stops) {
    const size_t at = open.nearest(name);
    if (at != OpenElements::npos && (!stopped || at > stop)) {
      stop = at;
      stopped = true;
    }
  }
  size_t closed = OpenElements::npos;
  for (std::string_view name : rule.closes) {
    const size_t at = open.nearest(name);
    if (at != OpenElements::npos && (!stopped || at > stop) && (closed == OpenElements::npos || at < closed)) {
      closed = at;
    }
  }
  return closed;
}

}  // namespace

bool isVoidElement(std::string_view name) {
  static const Names kVoid{"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param", "source",
                          "track", "wbr", "basefont", "bgsound", "frame", "keygen", "command", "isindex"};
  return among(name, kVoid);
}

bool isFlatElement(std::string_view name) {
  static const Names kFlat{"html", "body"};
  return among(name, kFlat);
}

bool isEndOptional(std::string_view name) {
  static const Names kEndOptional{"li", "dt", "dd", "p", "rb", "rt", "rtc", "rp", "optgroup", "option", "colgroup", "caption",
                                      "thead", "tbody", "tfoot", "tr", "td", "th", "html", "head", "body"};
  return among(name, kEndOptional);
}

bool isElementName(std::string_view name) {
  return !name.empty() && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
}

size_t closedByStartTag(const OpenElements& open, std::string_view name) {
  size_t closed = OpenElements::npos;
  for (const ImpliedEnd& rule : kImpliedEnds) {
    if (!among(name, rule.starts)) continue;
    const size_t at = applyRule(open, rule);
    if (at != OpenElements::npos && (closed == OpenElements::npos || at < closed)) closed = at;
  }
  return closed;
}

}  // namespace tagloom
