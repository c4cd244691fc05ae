// Banner and pause; see banner.h.
#include "cli/banner.h"

#include "io/terminal.h"


#include <cctype>
#include <cerrno>
#include <string_view>

namespace tagloom {

namespace {

constexpr int kRuleLength = 26;

// Letter case, hyphens and underscores are folded away first, so "en_US.UTF-8" becomes "enus.utf8"
// and matches.
bool mentionsUtf8(std::string_view value) {
  std::string folded;
  for (char c : value) {
    if (c != '-' && c != '_') folded.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return folded.find("utf8") != std::string::npos;
}

void writeRule(Writer& out, bool utf8Rule) {
  // U+2501 BOX DRAWINGS HEAVY HORIZONTAL.
  const std::string_view piece = utf8Rule ? std::string_view("\xE2\x94\x81") : std::string_view("\xA6\xAC");
  // A piece is three bytes in UTF-8 and two otherwise, so the rule is 78 or 52 bytes long.
  for (int i = 0; i < kRuleLength; ++i) out.write(piece.data(), piece.size());
  out.put('\n');
}

void writeText(Writer& out, std::string_view text) {
  out.write(text.data(), text.size());
  out.put('\n');
}

}  // namespace

// The first value that is set and not empty decides alone: with LC_ALL "C" and LANG "en_US.UTF-8"
// the answer is false.
bool localeNamesUtf8(const char* lcAll, const char* lcCtype, const char* lang) {
  for (const char* value : {lcAll, lcCtype, lang}) {
    if (value != nullptr && *value != '\0') return mentionsUtf8(value);
  }
  return false;
}

void writeBanner(Writer& out, bool utf8Rule) {
  writeRule(out, utf8Rule);
  writeText(out, std::string(" Tagloom ") + TAGLOOM_VERSION + " for EditPlus2");
  writeText(out, "  Usage: tagloom UNITS INDENT-TAGS BREAK-TAGS VERBATIM-TAGS < in.html > out.html  (try: tagloom 4t D D D)");
  writeText(out, std::string("  Homepage : ") + TAGLOOM_HOMEPAGE);
  writeRule(out, utf8Rule);
}

void pauseForKey(int inFd, Writer& out) {
  if (!isTerminal(inFd)) return;
  const std::string_view prompt = "Press any key to continue . . .";
  out.write(prompt.data(), prompt.size());
  // Without this the prompt could stay in the buffer during the wait. The newline written after
  // the key press is left for the caller to flush.
  out.flush();
  waitForKeyPress(inFd);
  out.put('\n');
}

}  // namespace tagloom
