#include "kr/json_string.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "text_pieces.h"

namespace kr {
namespace {

using testing::Json;

// nlohmann/json's string, as kr-analyze's JSON was written with it.
std::string LibraryJson(std::string_view text) {
  return nlohmann::ordered_json(std::string(text))
      .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

TEST(AppendJsonString, TheLibrarysBytes) {
  const std::vector<std::string> cases = {
      "",
      "Magic Missile",
      "\"quoted\" and \\back\\slashed/",
      "\b\f\n\r\t",
      std::string("\0\x01\x1f\x7f", 4),
      "\xc2\x9b \xc3\xa9 \xe4\xb8\xad \xf0\x9f\x98\x80",
      "\xff",      // a stray byte
      "\xe4\xb8",  // a sequence cut short at the end
      "\xe4\xb8"
      "A",                     // and before ASCII
      "\xe4\xb8\xe4\xb8\xad",  // and before the next sequence
      "\xe0\x80\xaf",          // overlong: the second byte is out of range
      "\xed\xa0\x80",          // a surrogate
      "\xf4\x90\x80\x80",      // above U+10FFFF
      "\xc0\xaf\xc1\xbf",
      "\x80\xbf\x80",  // continuation bytes alone
      "\xf0\x9f\x98",  // four bytes cut short
  };
  for (const std::string& text : cases) EXPECT_EQ(Json(text), LibraryJson(text)) << text;

  std::mt19937 random(19);
  for (int i = 0; i < 20000; ++i) {
    const std::string text = testing::RandomText(random, 12);
    ASSERT_EQ(Json(text), LibraryJson(text)) << ::testing::PrintToString(text);
  }
}

TEST(AppendJsonString, Appends) {
  std::string out = "[1,";
  AppendJsonString("a\"b", out);
  AppendJsonStringPart("\n", out);
  EXPECT_EQ(out, "[1,\"a\\\"b\"\\n");
}

}  // namespace
}  // namespace kr
