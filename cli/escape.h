#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text from a page on its way out: for a terminal and for JSON. Both append to `out` and copy
// the runs of text that need nothing whole.
namespace kr::cli {

// Control characters (C0 but the line feed, DEL, C1) and the stray bytes 0x80 to 0x9F, which
// 8-bit terminals take as C1, written as "\x1b" or, for a C1 character, "\u009b", so that a
// page cannot drive the terminal. Everything else stays as it is.
void EscapeControls(std::string_view text, std::string& out);

// The JSON string of `text`, quotes included: '"', '\' and C0 escaped (\b \t \n \f \r, else
// \u00xx), everything else as it is, and each ill-formed piece of UTF-8 (a stray byte, or the
// longest start of a sequence that is cut short) as one U+FFFD, as JSON writers replace it.
void AppendJsonString(std::string_view text, std::string& out);
// The same without the quotes, for a string written in pieces (see SplitPoint).
void AppendJsonStringPart(std::string_view text, std::string& out);

// Where to end a piece of at most `most` bytes (at least 4) of `text` so that both escapes
// give the same bytes for the pieces as for the whole: never inside a UTF-8 sequence.
std::size_t SplitPoint(std::string_view text, std::size_t most);

}  // namespace kr::cli
