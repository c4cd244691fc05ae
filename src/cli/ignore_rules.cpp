// Ignore-file patterns; see ignore_rules.h.
#include "cli/ignore_rules.h"

namespace tagloom {

namespace {

// Drops the trailing blanks that are not escaped by a "\".
void dropTrailingBlanks(std::string_view& line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  while (!line.empty() && line.back() == ' ') {
    // Looking one character back keeps exactly one escaped blank: "a\" plus two blanks loses the
    // last one and stops, and the "\" stays for globMatches to read.
    if (line.size() >= 2 && line[line.size() - 2] == '\\') break;
    line.remove_suffix(1);
  }
}

std::string_view nameOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool parseIgnoreLine(std::string_view line, IgnorePattern& pattern) {
  dropTrailingBlanks(line);
  if (line.empty() || line[0] == '#') return false;
  pattern = IgnorePattern{};
  if (line[0] == '!') {
    pattern.negated = true;
    line.remove_prefix(1);
  }
  if (line.size() > 1 && line.back() == '/') {
    pattern.folderOnly = true;
    line.remove_suffix(1);
  }
  // Tested before the leading "/" goes, so "/build/" becomes glob "build", anchored and folders
  // only, and matches at the top alone, while "*.o" stays unanchored and matches a name at any
  // depth.
  pattern.anchored = line.find('/') != std::string_view::npos;
  if (line.starts_with('/')) line.remove_prefix(1);
  // A lone "!" or "/" ends up empty here and adds no pattern.
  if (line.empty()) return false;
  pattern.glob = std::string(line);
  return true;
}

void IgnoreList::addText(std::string_view text) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    // A last line without a newline is taken whole, since substr accepts npos as its length.
    add(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

int IgnoreList::add(std::string_view line) {
  IgnorePattern pattern;
  if (!parseIgnoreLine(line, pattern)) return -1;
  patterns_.push_back(std::move(pattern));
  return static_cast<int>(patterns_.size()) - 1;
}

IgnoreVerdict IgnoreList::verdict(std::string_view path, bool folder, GlobCase letterCase, int* matched) const {
  // Walking from the back makes the first hit the deciding one: with "*.log" then "!keep.log",
  // a/keep.log is Kept and `matched` is 1. Without a hit `matched` is left untouched.
  for (size_t i = patterns_.size(); i-- > 0;) {
    const IgnorePattern& pattern = patterns_[i];
    if (pattern.folderOnly && !folder) continue;
    const bool hit = pattern.anchored ? pathMatches(pattern.glob, path, letterCase)
                                      : globMatches(pattern.glob, nameOf(path), letterCase);
    if (!hit) continue;
    if (matched != nullptr) *matched = static_cast<int>(i);
    return pattern.negated ? IgnoreVerdict::Kept : IgnoreVerdict::Ignored;
  }
  return IgnoreVerdict::None;
}

}  // namespace tagloom
