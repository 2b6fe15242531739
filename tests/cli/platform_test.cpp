/*
 * On Windows builds only, checks that wide strings and wide program arguments arrive as UTF-8
 * bytes in std::string.
 */
#include "platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kr::cli {
namespace {

#ifdef _WIN32
// Copies byte by byte, since a std::u8string holds char8_t and neither converts to nor compares
// with std::string.
std::string ToString(const std::u8string& text) { return std::string(text.begin(), text.end()); }

TEST(Utf8FromWide, Conversions) {
  const struct {
    const wchar_t* wide;
    std::u8string utf8;
  } cases[] = {
      {L"", u8""},
      {L"->P?P", u8"->P?P"},
      {L"\u0416\u2192", u8"\u0416\u2192"},
      {L"\U0001F409", u8"\U0001F409"},  // a surrogate pair
      {L"a\xD800z", u8"a\uFFFDz"},      // an unpaired high surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8FromWide(c.wide), ToString(c.utf8));
}

TEST(Utf8Arguments, DropsTheProgramName) {
  wchar_t program[] = L"kr-analyze.exe";
  wchar_t history[] = L"WF\u0416";
  // The closing null stays outside the count of 2.
  wchar_t* argv[] = {program, history, nullptr};
  EXPECT_EQ(Utf8Arguments(2, argv), std::vector<std::string>{ToString(u8"WF\u0416")});
}
#endif

}  // namespace
}  // namespace kr::cli
