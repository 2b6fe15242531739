#include "kr/characters.h"

namespace kr {
namespace {

bool Between(unsigned char c, unsigned char low, unsigned char high) {
  return c >= low && c <= high;
}

}  // namespace

Utf8Character NextCharacter(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {1, lead, true};
  // The well-formed sequences: the second byte's range depends on the lead byte, which is
  // what rules out overlong forms, surrogates and code points above U+10FFFF.
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (Between(lead, 0xC2, 0xDF)) {
    length = 2;
  } else if (Between(lead, 0xE0, 0xEF)) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (Between(lead, 0xF0, 0xF4)) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  const Utf8Character alone{1, lead, false};
  if (length == 0 || text.size() - pos < length || !Between(byte(1), low, high)) return alone;
  char32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if (i > 1 && !Between(byte(i), 0x80, 0xBF)) return alone;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  return {length, code, true};
}

std::size_t CountCharacters(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count)
    pos += static_cast<unsigned char>(text[pos]) < 0x80 ? 1 : NextCharacter(text, pos).length;
  return count;
}

std::string_view FirstCharacters(std::string_view text, std::size_t count) {
  std::size_t pos = 0;
  for (; count > 0 && pos < text.size(); --count)
    pos += static_cast<unsigned char>(text[pos]) < 0x80 ? 1 : NextCharacter(text, pos).length;
  return text.substr(0, pos);
}

}  // namespace kr
