/*
 * Escapes text for a JSON string literal: stretches that need no escape are copied whole, and
 * ill-formed UTF-8 becomes U+FFFD.
 */
#include "kr/json_string.h"

#include "kr/characters.h"
#include "printable_run.h"

namespace kr {

// Adds no quotes, so one literal can be built from several calls, provided no character is split
// between them.
void AppendJsonStringPart(std::string_view text, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::size_t copied = 0;  // text before this is in `out`
  for (std::size_t pos = 0; pos < text.size();) {
    pos += detail::PrintableRun<true>(text.substr(pos));
    if (pos == text.size()) break;
    const auto byte = static_cast<unsigned char>(text[pos]);
    std::size_t length = 1;
    if (byte >= 0x80) {
      const Utf8Character c = NextCharacter(text, pos);
      if (c.valid) {
        // `copied` stays behind, so the character goes out with the stretch around it.
        pos += c.length;
        continue;
      }
      length = IllFormedLength(text, pos);
    } else if (byte == 0x7F) {
      ++pos;
      continue;
    }
    out.append(text, copied, pos - copied);
    switch (byte) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (byte < 0x20) {
          out.append("\\u00").append(1, kHex[byte >> 4]).append(1, kHex[byte & 15]);
        } else {
          // Only ill-formed bytes get here; one U+FFFD stands for all `length` of them.
          out += "\xEF\xBF\xBD";
        }
    }
    pos += length;
    copied = pos;
  }
  // The tail after the last escape, or the whole text if there was none.
  out.append(text, copied);
}

void AppendJsonString(std::string_view text, std::string& out) {
  out += '"';
  AppendJsonStringPart(text, out);
  out += '"';
}

}  // namespace kr
