// A build without libeditorconfig: no .editorconfig is read; see editorconfig.h.
#include "io/editorconfig.h"

namespace tagloom {

bool editorConfigSupported() { return false; }

EditorConfigLookup lookupEditorConfig(const std::string&) { return {}; }

}  // namespace tagloom
