#include "platform.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace kr::cli {
namespace {

namespace fs = std::filesystem;

std::string ToString(const std::u8string& text) { return std::string(text.begin(), text.end()); }

// A name that no single-byte ANSI code page holds: opened through the narrow C library on
// Windows it would be another file, or none.
TEST(OpenFile, Utf8NameIsTheNameOnDisk) {
  const std::u8string name = u8"Schlacht \u0416 \u2192 812.txt";
  const fs::path dir = fs::path(::testing::TempDir()) / "kr-open-file";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = ToString((dir / name).u8string());

  {
    const File file = OpenFile(path, "wb");
    ASSERT_TRUE(file) << ErrorText(errno);
    ASSERT_EQ(std::fwrite("P\r\n", 1, 3, file.get()), 3u);
  }
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    names.push_back(ToString(entry.path().filename().u8string()));
  EXPECT_EQ(names, std::vector<std::string>{ToString(name)});

  {
    const File file = OpenFile(path, "rb");
    ASSERT_TRUE(file) << ErrorText(errno);
    char bytes[8] = {};
    EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, file.get()), 3u);
    EXPECT_EQ(std::string(bytes), "P\r\n") << "read as bytes";
  }
  fs::remove_all(dir);
}

TEST(OpenFile, MissingFileSetsErrno) {
  errno = 0;
  EXPECT_FALSE(OpenFile(ToString(u8"/nonexistent-dir/\u0416.txt"), "rb"));
  EXPECT_EQ(errno, ENOENT);
}

#ifdef _WIN32
TEST(Utf8FromWide, Conversions) {
  const struct {
    const wchar_t* wide;
    std::u8string utf8;
  } cases[] = {
      {L"", u8""},
      {L"->P?P", u8"->P?P"},
      {L"\u0416\u2192", u8"\u0416\u2192"},
      {L"\U0001F409", u8"\U0001F409"},           // a surrogate pair
      {L"a\xD800z", u8"a\uFFFDz"},               // an unpaired high surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8FromWide(c.wide), ToString(c.utf8));
}

TEST(Utf8Arguments, DropsTheProgramName) {
  wchar_t program[] = L"kr-analyze.exe";
  wchar_t history[] = L"WF\u0416";
  wchar_t* argv[] = {program, history, nullptr};
  EXPECT_EQ(Utf8Arguments(2, argv), std::vector<std::string>{ToString(u8"WF\u0416")});
}
#endif

}  // namespace
}  // namespace kr::cli
