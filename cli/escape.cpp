#include "escape.h"

#include <cstdint>
#include <cstring>

#include "kr/characters.h"

namespace kr::cli {
namespace {

constexpr char kHex[] = "0123456789abcdef";

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

void AppendHexByte(unsigned value, std::string& out) {
  out += kHex[(value >> 4) & 15];
  out += kHex[value & 15];
}

// How many bytes from `pos` on, eight at a time, are printable ASCII (0x20 to 0x7E) and,
// where `json`, neither '"' nor '\\': most page text is, and is copied as it is.
std::size_t PrintableRun(std::string_view text, std::size_t pos, bool json) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighs = 0x8080808080808080;
  // Whether any byte of `word` is below n, or above n, for n up to 0x7F; exact as a whole.
  const auto below = [](std::uint64_t word, std::uint64_t n) {
    return ((word - kOnes * n) & ~word & kHighs) != 0;
  };
  const auto above = [](std::uint64_t word, std::uint64_t n) {
    return ((word + kOnes * (127 - n)) | word) & kHighs;
  };
  const std::size_t start = pos;
  for (; pos + 8 <= text.size(); pos += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + pos, 8);
    if (below(word, 0x20) || above(word, 0x7E)) break;
    if (json && (below(word ^ (kOnes * '"'), 1) || below(word ^ (kOnes * '\\'), 1))) break;
  }
  return pos - start;
}

// The UTF-8 sequence that starts at `pos`: its bytes and whether it is well-formed; for an
// ill-formed one, the bytes of its longest start that a well-formed sequence could have, and
// at least one.
struct Sequence {
  std::size_t length;
  bool wellFormed;
};

Sequence ReadSequence(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t continuations = 0;
  unsigned char low = 0x80;  // the second byte's range; the later ones take 0x80 to 0xBF
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    continuations = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    continuations = 2;
    if (lead == 0xE0) low = 0xA0;   // no overlong form
    if (lead == 0xED) high = 0x9F;  // no surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    continuations = 3;
    if (lead == 0xF0) low = 0x90;   // no overlong form
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return {1, false};
  }
  for (std::size_t length = 1; length <= continuations; ++length) {
    if (pos + length == text.size()) return {length, false};
    const auto byte = static_cast<unsigned char>(text[pos + length]);
    if (byte < low || byte > high) return {length, false};
    low = 0x80;
    high = 0xBF;
  }
  return {continuations + 1, true};
}

}  // namespace

void EscapeControls(std::string_view text, std::string& out) {
  std::size_t copied = 0;  // text before this is in `out`
  for (std::size_t pos = 0; pos < text.size();) {
    pos += PrintableRun(text, pos, false);
    if (pos == text.size()) break;
    const auto byte = static_cast<unsigned char>(text[pos]);
    if ((byte >= 0x20 && byte < 0x7F) || byte == '\n') {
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

void AppendJsonStringPart(std::string_view text, std::string& out) {
  std::size_t copied = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    pos += PrintableRun(text, pos, true);
    if (pos == text.size()) break;
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\') {
      ++pos;
      continue;
    }
    std::size_t length = 1;
    if (byte >= 0x80) {
      const Sequence sequence = ReadSequence(text, pos);
      length = sequence.length;
      if (sequence.wellFormed) {
        pos += length;
        continue;
      }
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
          out += "\\u00";
          AppendHexByte(byte, out);
        } else {
          out += "\xEF\xBF\xBD";
        }
    }
    pos += length;
    copied = pos;
  }
  out.append(text, copied);
}

void AppendJsonString(std::string_view text, std::string& out) {
  out += '"';
  AppendJsonStringPart(text, out);
  out += '"';
}

std::size_t SplitPoint(std::string_view text, std::size_t most) {
  if (text.size() <= most) return text.size();
  // A sequence ends at its third continuation byte at the latest: back to the byte that
  // starts one, or, past three continuation bytes in a row, no sequence holds the cut.
  std::size_t at = most;
  while (at > most - 3 && IsContinuation(text[at])) --at;
  return IsContinuation(text[at]) ? most : at;
}

}  // namespace kr::cli
