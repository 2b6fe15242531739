#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>

namespace kr {

// The most a battle page may hold, wherever it comes from; the game's pages are some
// kilobytes.
inline constexpr std::size_t kMaxPageBytes = std::size_t{256} << 20;

// The whole page from `in` if it holds at most `limit` bytes; otherwise nothing, and the reason
// in `error`. A page over the limit is refused once one byte more than the limit has come.
std::optional<std::string> ReadPage(std::istream& in, std::size_t limit, std::string& error);

// The same from the file named by the UTF-8 `path`. A file whose size is known to exceed the
// limit is refused without reading it.
std::optional<std::string> ReadPageFile(const std::string& path, std::size_t limit,
                                        std::string& error);

// The reason a page over `limit` is refused: "larger than 256 MiB".
std::string TooLargeReason(std::size_t limit);

// "256 MiB" for whole mebibytes, else "1 byte" or "N bytes".
std::string ByteSizeText(std::size_t bytes);

}  // namespace kr
