/*
 * Writes control characters as backslash escapes and passes other text through unchanged,
 * ill-formed bytes from 0xA0 up included. EscapeControls keeps line feeds; EscapedName hands it
 * the stretches between them and escapes each line feed itself.
 */
#include "kr/escape.h"

#include "kr/characters.h"

namespace kr {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendHexByte(unsigned value, std::string& out) {
  out += kHex[(value >> 4) & 15];
  out += kHex[value & 15];
}

}  // namespace

void EscapeControls(std::string_view text, std::string& out) {
  std::size_t copied = 0;  // text before this is in `out`
  for (std::size_t pos = 0; pos < text.size();) {
    pos += PrintableAsciiLength(text.substr(pos));
    if (pos == text.size()) break;
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte == '\n') {
      ++pos;
      continue;
    }
    const Utf8Character c = NextCharacter(text, pos);
    const bool c0 = byte < 0x80;  // valid by itself, and no printable ASCII
    const bool c1 = c.valid && c.codePoint >= 0x80 && c.codePoint <= 0x9F;
    const bool strayC1 = !c.valid && byte >= 0x80 && byte <= 0x9F;
    if (!c0 && !c1 && !strayC1) {
      pos += c.length;
      continue;
    }
    out.append(text, copied, pos - copied);
    out.append(c1 ? "\\u00" : "\\x");
    AppendHexByte(c1 ? static_cast<unsigned>(c.codePoint) : byte, out);
    pos += c.length;
    copied = pos;
  }
  out.append(text, copied);
}

std::string EscapedName(std::string_view name) {
  std::string out;
  for (std::size_t line = 0;;) {
    const std::size_t lf = name.find('\n', line);
    // With no line feed left, `lf` is npos and the count still reaches past the end, so substr
    // cuts it to the rest.
    EscapeControls(name.substr(line, lf - line), out);
    if (lf == std::string_view::npos) return out;
    out += "\\x0a";
    line = lf + 1;
  }
}

}  // namespace kr
