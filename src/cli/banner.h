// The banner shown when fewer than four arguments are given, and the
// "press any key" pause that follows it.
#pragma once

#include <string>

#include "io/writer.h"

namespace tagloom {

// Whether a locale setting (LC_ALL, else LC_CTYPE, else LANG) names UTF-8.
bool localeNamesUtf8(const char* lcAll, const char* lcCtype, const char* lang);

// Writes the five banner lines. The rule lines are code-page-949 bytes unless
// `utf8Rule` asks for the same characters in UTF-8.
void writeBanner(Writer& out, bool utf8Rule);

// When `inFd` is a terminal: prompts, waits for one key press without echo,
// and ends the prompt's line. Otherwise does nothing and reads nothing.
void pauseForKey(int inFd, Writer& out);

}  // namespace tagloom
