#pragma once

#include <string>
#include <string_view>

namespace kr {

// Text from outside (a page, a file's name) on its way to a terminal or a status line,
// appended to `out`: control characters (C0 but the line feed, DEL, C1) and the stray bytes
// 0x80 to 0x9F, which 8-bit terminals take as C1, written as "\x1b" or, for a C1 character,
// "\u009b", so that the text cannot drive the terminal. Everything else stays as it is; runs
// of text that need nothing are copied whole.
void EscapeControls(std::string_view text, std::string& out);

// The same for a name, which is one line: its line feeds are escaped too ("\x0a").
std::string EscapedName(std::string_view name);

}  // namespace kr
