// Names for diff headers; see diff_name.h.
#include "cli/diff_name.h"

#include <vector>

namespace tagloom {

namespace {

bool isAbsolute(std::string_view name) {
  // A colon as second character also makes a name absolute, so "c:/x" counts although it has no
  // leading slash.
  return name.starts_with('/') || (name.size() >= 2 && name[1] == ':');
}

// The segments of a relative `name` with "." and empty ones dropped and
// "x/.." resolved; leading ".." segments are kept.
std::vector<std::string_view> normalSegments(std::string_view name) {
  // The segments are views into the text behind `name`, which must outlive them.
  std::vector<std::string_view> segments;
  while (!name.empty()) {
    const size_t slash = name.find('/');
    const std::string_view segment = name.substr(0, slash);
    name = slash == std::string_view::npos ? std::string_view() : name.substr(slash + 1);
    if (segment.empty() || segment == ".") continue;
    // A ".." cancels only a real segment before it: "a/../../b" drops "a", keeps the second ".."
    // and gives "../b".
    if (segment == ".." && !segments.empty() && segments.back() != "..") {
      segments.pop_back();
    } else {
      segments.push_back(segment);
    }
  }
  return segments;
}

std::string joined(const std::vector<std::string_view>& segments) {
  std::string path;
  for (std::string_view segment : segments) {
    if (!path.empty()) path += '/';
    path += segment;
  }
  return path;
}

}  // namespace

bool leavesWorkingFolder(std::string_view name) {
  if (name == "-") return false;
  if (isAbsolute(name)) return true;
  const std::vector<std::string_view> segments = normalSegments(name);
  // Any ".." left after resolving stands in front, so the first segment decides; "a/.." leaves no
  // segments and stays inside.
  return !segments.empty() && segments.front() == "..";
}

std::string diffPathName(std::string_view name, std::string_view absoluteName, std::string_view workingFolder) {
  if (!leavesWorkingFolder(name)) return name == "-" ? std::string(name) : joined(normalSegments(name));
  // Without an absolute form the name itself is used, so "../a" keeps its "..".
  std::string_view path = absoluteName.empty() ? name : absoluteName;
  if (!workingFolder.empty() && path.starts_with(workingFolder)) {
    std::string_view below = path.substr(workingFolder.size());
    // The prefix must end at a segment boundary: "/w/site2/a" is not below "/w/site", where the
    // rest would be "2/a".
    if (below.starts_with('/') || workingFolder.ends_with('/')) path = below;
  }
  while (path.starts_with('/')) path.remove_prefix(1);
  return joined(normalSegments(path));
}

}  // namespace tagloom
