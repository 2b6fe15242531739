#pragma once

#include <string>
#include <string_view>

namespace kr::cli {

// Text from a page on its way to a terminal, appended to `out`: control characters (C0 but
// the line feed, DEL, C1) and the stray bytes 0x80 to 0x9F, which 8-bit terminals take as C1,
// written as "\x1b" or, for a C1 character, "\u009b", so that a page cannot drive the
// terminal. Everything else stays as it is; runs of text that need nothing are copied whole.
void EscapeControls(std::string_view text, std::string& out);

}  // namespace kr::cli
