// The safety check run before a file is replaced: formatting may only move
// blanks and line breaks, so the old and new text must agree once every space,
// tab, carriage return and line feed is taken out of both.
#pragma once

#include <string_view>

namespace tagloom {

// Whether `a` and `b` are equal apart from spaces, tabs, CRs and LFs.
bool sameApartFromBlanks(std::string_view a, std::string_view b);

}  // namespace tagloom
