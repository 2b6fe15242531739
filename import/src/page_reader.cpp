#include "kr/page_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <istream>
#include <string_view>
#include <system_error>

namespace kr {
namespace {

// The C library's text for an errno value.
std::string ErrorText(int error) { return std::generic_category().message(error); }

// A UTF-8 name as the file system's own: on Windows the wide name, which every name fits.
std::filesystem::path PathFromUtf8(const std::string& path) {
  return std::filesystem::path(
      std::u8string_view(reinterpret_cast<const char8_t*>(path.data()), path.size()));
}

// ReadPage with room for `expected` bytes made at once, for a page whose size is known.
std::optional<std::string> ReadExpected(std::istream& in, std::size_t limit, std::size_t expected,
                                        std::string& error) {
  static constexpr std::size_t kChunk = std::size_t{1} << 16;
  char buffer[kChunk];
  std::string page;
  // Room for the whole page when its size is known; else capacities that double from a power
  // of two meet a limit of one without overshooting it.
  page.reserve(std::max(expected, std::min(kChunk, limit)));
  for (;;) {
    // Once the limit is reached, a single byte more makes the page too large.
    const std::size_t want = page.size() < limit ? std::min(kChunk, limit - page.size()) : 1;
    in.read(buffer, static_cast<std::streamsize>(want));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got == 0) break;
    if (page.size() == limit) {
      error = TooLargeReason(limit);
      return std::nullopt;
    }
    page.append(buffer, got);
  }
  if (in.bad()) {
    error = "read error";
    return std::nullopt;
  }
  return page;
}

}  // namespace

std::optional<std::string> ReadPage(std::istream& in, std::size_t limit, std::string& error) {
  return ReadExpected(in, limit, 0, error);
}

std::optional<std::string> ReadPageFile(const std::string& path, std::size_t limit,
                                        std::string& error) {
  const std::filesystem::path name = PathFromUtf8(path);
  // Only a regular file tells its size; a pipe or a device is read up to the limit.
  std::error_code failed;
  std::size_t expected = 0;
  if (std::filesystem::is_regular_file(name, failed)) {
    const std::uintmax_t size = std::filesystem::file_size(name, failed);
    if (!failed && size > limit) {
      error = TooLargeReason(limit);
      return std::nullopt;
    }
    if (!failed) expected = static_cast<std::size_t>(size);
  }
  errno = 0;
  std::ifstream file(name, std::ios::binary);
  if (!file) {
    error = errno != 0 ? ErrorText(errno) : "cannot be opened";
    return std::nullopt;
  }
  errno = 0;
  std::optional<std::string> page = ReadExpected(file, limit, expected, error);
  if (!page && file.bad() && errno != 0) error = ErrorText(errno);
  return page;
}

std::string TooLargeReason(std::size_t limit) { return "larger than " + ByteSizeText(limit); }

std::string ByteSizeText(std::size_t bytes) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

}  // namespace kr
