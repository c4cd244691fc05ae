// The banner's rule line in either encoding, and the locale test that picks it.
#include "cli/banner.h"

#include <gtest/gtest.h>

#include <string>

namespace tagloom {
namespace {

TEST(Banner, LocaleNamesUtf8FromTheFirstSetVariable) {
  EXPECT_TRUE(localeNamesUtf8(nullptr, nullptr, "en_GB.UTF-8"));
  EXPECT_TRUE(localeNamesUtf8("C.utf8", "C", "C"));
  EXPECT_FALSE(localeNamesUtf8("C", "en_GB.UTF-8", "en_GB.UTF-8"));
  EXPECT_TRUE(localeNamesUtf8("", "de_DE.utf-8", nullptr));
  EXPECT_FALSE(localeNamesUtf8(nullptr, nullptr, nullptr));
  EXPECT_FALSE(localeNamesUtf8(nullptr, nullptr, "ko_KR.EUC-KR"));
}

TEST(Banner, RuleLinesInEitherEncoding) {
  for (bool utf8 : {false, true}) {
    std::string out;
    StringSink sink(out);
    Writer w(sink);
    writeBanner(w, utf8);
    w.flush();
    std::string rule;
    for (int i = 0; i < 26; ++i) rule += utf8 ? "\xE2\x94\x81" : "\xA6\xAC";
    EXPECT_EQ(out.substr(0, rule.size() + 1), rule + "\n");
    EXPECT_EQ(out.substr(out.size() - rule.size() - 1), rule + "\n");
    EXPECT_NE(out.find("\n Tagloom 2.0.2 for EditPlus2\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace tagloom
