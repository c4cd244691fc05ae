// What the HTML layout knows about elements: which have no content, which
// careful authors keep flat, and which open elements a start tag closes by
// itself because their end tags may be left out.
#pragma once

#include <string_view>

namespace tagloom {

class OpenElements;

// Void elements: a start tag and nothing else.
bool isVoidElement(std::string_view name);

// Elements whose content authors write at the element's own level.
bool isFlatElement(std::string_view name);

// Elements whose end tag may be left out.
bool isEndOptional(std::string_view name);

// A tag name that can stand for an element: it begins with a letter.
bool isElementName(std::string_view name);

// The position in `open` of the outermost element that the start tag `name`
// closes (it and everything opened inside it close), or OpenElements::npos.
size_t closedByStartTag(const OpenElements& open, std::string_view name);

}  // namespace tagloom
