#pragma once

#include <string>
#include <string_view>

namespace kr {

// The JSON string of `text`, quotes included, appended to `out`: '"', '\' and C0 escaped (\b
// \t \n \f \r, else \u00xx), everything else as it is, and each ill-formed piece of UTF-8 (a
// stray byte, or the longest start of a sequence that is cut short) as one U+FFFD, as JSON
// writers replace it, so that the result is always valid UTF-8. Runs of text that need
// nothing are copied whole.
void AppendJsonString(std::string_view text, std::string& out);

// The same without the quotes, for a string written in pieces that end where SplitPoint says.
void AppendJsonStringPart(std::string_view text, std::string& out);

}  // namespace kr
