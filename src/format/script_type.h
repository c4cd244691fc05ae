// Whether a script element runs as JavaScript, read from the type attribute
// of its start tag as browsers read it. Any other script element holds data
// (templates, JSON, import maps, plain text), whose content is kept as read.
#pragma once

#include <string_view>

namespace tagloom {

// `attributes` is a script start tag after its name "script", through its
// ">". True when the tag has no type attribute, when the first one is empty,
// "module" or a JavaScript MIME type (the whole value, ASCII whitespace
// around it aside, in any letter case: a value with parameters names no
// script that browsers run), and when a server block may write the type (it
// stands in the value, or where an attribute would stand before any type
// attribute): such a tag keeps the layout of code.
bool runsAsJavaScript(std::string_view attributes);

}  // namespace tagloom
