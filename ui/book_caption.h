#pragma once

#include <QString>
#include <cstddef>
#include <string_view>

// The most characters of a book's name that a window caption shows.
inline constexpr std::size_t kCaptionNameLength = 200;

// A book's name as the window shows it: a longer name is cut after kCaptionNameLength
// characters and ends in an ellipsis.
QString ShownBookName(std::string_view bookName);

// "<name> spell book", in the user's language, for a window caption: the name as shown, and
// literally, "[*]" included.
QString BookCaption(std::string_view bookName);
