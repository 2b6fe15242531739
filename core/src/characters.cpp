#include "kr/characters.h"

#include "printable_run.h"

namespace kr {
namespace {

bool Between(unsigned char c, unsigned char low, unsigned char high) {
  return c >= low && c <= high;
}

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// What a lead byte begins: the length of its sequence (0 for a byte that begins none) and the
// range of the second byte, which is what rules out overlong forms, surrogates and code
// points above U+10FFFF; the later bytes take 0x80 to 0xBF.
struct Lead {
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
};

Lead LeadOf(unsigned char lead) {
  Lead l;
  if (Between(lead, 0xC2, 0xDF)) {
    l.length = 2;
  } else if (Between(lead, 0xE0, 0xEF)) {
    l.length = 3;
    if (lead == 0xE0) l.low = 0xA0;
    if (lead == 0xED) l.high = 0x9F;
  } else if (Between(lead, 0xF0, 0xF4)) {
    l.length = 4;
    if (lead == 0xF0) l.low = 0x90;
    if (lead == 0xF4) l.high = 0x8F;
  }
  return l;
}

// The bytes from `pos` on that agree with the sequence that `lead` begins: its whole length
// when it is well-formed.
std::size_t AgreeingBytes(std::string_view text, std::size_t pos, const Lead& lead) {
  std::size_t n = 1;
  for (; n < lead.length && pos + n < text.size(); ++n) {
    const auto byte = static_cast<unsigned char>(text[pos + n]);
    if (!Between(byte, n == 1 ? lead.low : 0x80, n == 1 ? lead.high : 0xBF)) break;
  }
  return n;
}

}  // namespace

Utf8Character NextCharacter(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const unsigned char first = byte(0);
  if (first < 0x80) return {1, first, true};
  const Lead lead = LeadOf(first);
  if (lead.length == 0 || AgreeingBytes(text, pos, lead) < lead.length) return {1, first, false};
  char32_t code = first & (0x7F >> lead.length);
  for (std::size_t i = 1; i < lead.length; ++i) code = (code << 6) | (byte(i) & 0x3F);
  return {lead.length, code, true};
}

std::size_t IllFormedLength(std::string_view text, std::size_t pos) {
  const Lead lead = LeadOf(static_cast<unsigned char>(text[pos]));
  return lead.length == 0 ? 1 : AgreeingBytes(text, pos, lead);
}

std::size_t CountCharacters(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count)
    pos += static_cast<unsigned char>(text[pos]) < 0x80 ? 1 : NextCharacter(text, pos).length;
  return count;
}

std::size_t PrintableAsciiLength(std::string_view text) {
  return detail::PrintableRun<false>(text);
}

std::size_t SplitPoint(std::string_view text, std::size_t most) {
  if (text.size() <= most) return text.size();
  // A sequence ends at its third continuation byte at the latest: back to the byte that
  // starts one, or, past three continuation bytes in a row, no sequence holds the cut.
  std::size_t at = most;
  while (at > most - 3 && IsContinuation(text[at])) --at;
  return IsContinuation(text[at]) ? most : at;
}

std::string_view FirstCharacters(std::string_view text, std::size_t count) {
  std::size_t pos = 0;
  for (; count > 0 && pos < text.size(); --count)
    pos += static_cast<unsigned char>(text[pos]) < 0x80 ? 1 : NextCharacter(text, pos).length;
  return text.substr(0, pos);
}

}  // namespace kr
