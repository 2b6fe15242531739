#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "kr/page_reader.h"

// How long reading the clipboard may take, whatever the program that holds it does.
inline constexpr std::chrono::milliseconds kClipboardPatience{2000};

// The clipboard's text as UTF-8: nothing when it holds no text, when its owner, another
// program, has not handed all of it over within `patience` from the call, when it holds
// more than `limit` bytes, or when there is not the memory for it. On X11 the text is read
// on a connection of its own, which is dropped when the read gives up, so the window answers
// again at once.
std::optional<std::string> ReadClipboardText(
    std::chrono::milliseconds patience = kClipboardPatience, std::size_t limit = kr::kMaxPageBytes);
