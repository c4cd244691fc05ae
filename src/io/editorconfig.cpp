// .editorconfig through libeditorconfig; see editorconfig.h.
#include "io/editorconfig.h"

#include <editorconfig/editorconfig.h>

namespace tagloom {

// Looks up the .editorconfig properties that apply to one path through libeditorconfig. Each
// lookup uses a handle of its own, and fills in either the properties or, on failure, a problem
// text.
bool editorConfigSupported() { return true; }

EditorConfigLookup lookupEditorConfig(const std::string& absolutePath) {
  EditorConfigLookup result;
  editorconfig_handle handle = editorconfig_handle_init();
  if (handle == nullptr) {
    result.problem = "out of memory reading .editorconfig";
    return result;
  }
  const int status = editorconfig_parse(absolutePath.c_str(), handle);
  if (status != 0) {
    const char* file = editorconfig_handle_get_err_file(handle);
    result.file = file != nullptr ? file : ".editorconfig";
    // A positive status is the number of the line that failed to parse; a negative one is an error
    // code the library has a message for.
    result.problem = status > 0 ? "cannot be read at line " + std::to_string(status)
                                : std::string(editorconfig_get_error_msg(status));
  } else {
    const int count = editorconfig_handle_get_name_value_count(handle);
    for (int i = 0; i < count; ++i) {
      const char* name = nullptr;
      const char* value = nullptr;
      editorconfig_handle_get_name_value(handle, i, &name, &value);
      if (name != nullptr && value != nullptr) result.properties.emplace_back(name, value);
    }
  }
  // The library's strings belong to the handle, so it is destroyed only after they have been used.
  editorconfig_handle_destroy(handle);
  return result;
}

}  // namespace tagloom
