// The texts of --help and --version.
#pragma once

#include <string>
#include <string_view>

namespace tagloom {

// The usage text: the four arguments, examples, options and exit statuses.
std::string_view usageText();

// "tagloom " and the version of this build.
std::string versionText();

}  // namespace tagloom
