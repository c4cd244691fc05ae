// The texts of --help and --version. The lines on the settings and options
// come from the table of options, so the two never disagree.
#pragma once

#include <string>

namespace tagloom {

// The usage text: the settings, the options, examples and exit statuses.
std::string usageText();

// "tagloom " and the version of this build.
std::string versionText();

}  // namespace tagloom
