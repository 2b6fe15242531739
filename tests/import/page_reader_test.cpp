#include "kr/page_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>

namespace kr {
namespace {

namespace fs = std::filesystem;

std::string Utf8(const fs::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

// A directory of its own under the test's temporary directory, removed afterwards.
class PageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes `bytes` to the file `name` and returns its UTF-8 path.
  std::string Write(const std::u8string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return Utf8(path);
  }

  // Each test runs in a process of its own, side by side with the others and with other
  // builds' runs: a name of its own for each.
  const fs::path dir_ =
      fs::path(::testing::TempDir()) /
      ("kr-page-reader-" +
       std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
       std::to_string(std::random_device()()));
};

TEST(ReadPage, UpToTheLimitFromAStream) {
  const struct {
    std::string input;
    std::size_t limit;
    bool read;
    const char* error;
  } cases[] = {
      {"", 10, true, ""},
      {"0123456789", 10, true, ""},
      {"0123456789A", 10, false, "larger than 10 bytes"},
      {std::string(3 << 20, 'F'), 3 << 20, true, ""},
      {std::string((3 << 20) + 1, 'F'), 3 << 20, false, "larger than 3 MiB"},
      {"F", 0, false, "larger than 0 bytes"},
      {"F", 1, true, ""},
      {"FF", 1, false, "larger than 1 byte"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.input.size()) + " bytes, limit " + std::to_string(c.limit));
    std::istringstream in(c.input);
    std::string error;
    const std::optional<std::string> page = ReadPage(in, c.limit, error);
    EXPECT_EQ(page.has_value(), c.read);
    if (page) {
      EXPECT_EQ(*page, c.input);
    }
    EXPECT_EQ(error, c.error);
  }
}

// A page far over the limit is refused once the byte past the limit has come; the rest is
// never read.
TEST(ReadPage, TakesOneByteMoreThanTheLimit) {
  for (const std::size_t limit : {std::size_t{0}, std::size_t{100}, std::size_t{(1 << 20) + 7}}) {
    SCOPED_TRACE(limit);
    std::istringstream in(std::string(limit + 5000, 'W'));
    std::string error;
    EXPECT_EQ(ReadPage(in, limit, error), std::nullopt);
    EXPECT_EQ(static_cast<std::size_t>(in.tellg()), limit + 1);
  }
}

// A stream buffer whose reading fails.
struct FailingReads : std::streambuf {
  int_type underflow() override { throw std::runtime_error("disk"); }
};

TEST(ReadPage, ReadErrorOfAStream) {
  FailingReads failing;
  std::istream in(&failing);
  std::string error;
  EXPECT_EQ(ReadPage(in, 100, error), std::nullopt);
  EXPECT_EQ(error, "read error");
}

TEST_F(PageFiles, UpToTheLimitFromAFile) {
  const std::string path = Write(u8"page.txt", std::string(100, 'W'));
  std::string error;
  EXPECT_EQ(ReadPageFile(path, 100, error), std::string(100, 'W'));
  EXPECT_EQ(ReadPageFile(path, 99, error), std::nullopt);
  EXPECT_EQ(error, "larger than 99 bytes");
}

// A name that no single-byte ANSI code page holds: read through the narrow C library on
// Windows it would be another file, or none.
TEST_F(PageFiles, Utf8NameIsTheNameOnDisk) {
  const std::string path = Write(u8"Schlacht \u0416 \u2192 812.txt", "Left: W\r\n");
  std::string error;
  EXPECT_EQ(ReadPageFile(path, 100, error), std::string("Left: W\r\n")) << error;
}

// Far over the limit, as a file that only tells its size: refused at once, however large.
TEST_F(PageFiles, FileOverTheLimitIsRefusedBySize) {
  const fs::path huge = dir_ / "huge.txt";
  std::ofstream(huge, std::ios::binary).close();
  std::error_code failed;
  fs::resize_file(huge, std::uintmax_t{64} << 30, failed);  // sparse where it can be
  if (failed) GTEST_SKIP() << "no 64 GiB file here: " << failed.message();
  std::string error;
  EXPECT_EQ(ReadPageFile(Utf8(huge), kMaxPageBytes, error), std::nullopt);
  EXPECT_EQ(error, "larger than 256 MiB");
}

TEST_F(PageFiles, UnreadableFiles) {
  std::string error;
  EXPECT_EQ(ReadPageFile(Utf8(dir_ / "missing.txt"), 100, error), std::nullopt);
  EXPECT_EQ(error, std::strerror(ENOENT));
  error.clear();
  EXPECT_EQ(ReadPageFile(Utf8(dir_), 100, error), std::nullopt);
  EXPECT_NE(error, "");
}

// A page without end: the limit stops it.
TEST(ReadPageFile, DevZeroStopsAtTheLimit) {
  if (!std::ifstream("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
  std::string error;
  EXPECT_EQ(ReadPageFile("/dev/zero", 1 << 20, error), std::nullopt);
  EXPECT_EQ(error, "larger than 1 MiB");
}

}  // namespace
}  // namespace kr
