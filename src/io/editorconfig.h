// The .editorconfig properties that apply to a file, found and matched by
// the EditorConfig project's own library where the build has it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tagloom {

struct EditorConfigLookup {
  std::vector<std::pair<std::string, std::string>> properties;  // name and value, in the files' order
  std::string file;     // a problem: the .editorconfig at fault, when known
  std::string problem;  // why the lookup failed, or empty
};

// Whether this build reads .editorconfig files at all.
bool editorConfigSupported();

// The properties for the file at `absolutePath` (it need not exist), from
// every .editorconfig in its folder and above, up to one that says root.
EditorConfigLookup lookupEditorConfig(const std::string& absolutePath);

}  // namespace tagloom
