#pragma once

#include <cstdint>

// Why an import read no page text, from the clipboard, a drop or a page file.
enum class Unread : std::uint8_t {
  None,        // a text was read
  NoText,      // the clipboard holds no text, or an empty one
  TooLarge,    // the text is larger than a page may be
  NoMemory,    // the text is larger than the memory there is
  NoAnswer,    // the program that holds the clipboard did not hand its text over in time
  Unreadable,  // the page file could not be read
};
