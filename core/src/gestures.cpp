#include "kr/gestures.h"

#include <array>

#include "kr/characters.h"

namespace kr {
namespace {

constexpr char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

constexpr bool IsKept(char c) {
  switch (c) {
    case '#':
    case 'F':
    case 'P':
    case 'S':
    case 'W':
    case 'D':
    case 'C':
    case '>':
    case '-':
    case 'B':
    case '?':
      return true;
    default:
      return false;
  }
}

// The full stop is legal but takes no turn.
constexpr bool IsLegal(char c) { return c == '.' || IsKept(c); }

// For each byte, what it becomes in a normalized history; 0 when it is dropped.
constexpr auto kNormalized = [] {
  std::array<char, 256> table{};
  for (std::size_t b = 0; b < 128; ++b) {
    const char c = Upper(static_cast<char>(b));
    table[b] = IsKept(c) ? c : '\0';
  }
  return table;
}();

// 1 for each ASCII byte that is no legal gesture character.
constexpr auto kIllegalAscii = [] {
  std::array<unsigned char, 128> table{};
  for (std::size_t b = 0; b < 128; ++b) table[b] = IsLegal(Upper(static_cast<char>(b))) ? 0 : 1;
  return table;
}();

}  // namespace

std::string NormalizeGestures(std::string_view history) {
  // Written in place and cut to size: no test per appended byte.
  std::string result(history.size(), '\0');
  std::size_t size = 0;
  for (const char c : history) {
    const char kept = kNormalized[static_cast<unsigned char>(c)];
    result[size] = kept;
    size += kept != '\0';
  }
  result.resize(size);
  return result;
}

std::size_t CountTurns(std::string_view history) {
  std::size_t count = 0;
  for (const char c : history) count += kNormalized[static_cast<unsigned char>(c)] != '\0';
  return count;
}

std::size_t CountIllegalGestures(std::string_view history) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < history.size();) {
    const char c = history[pos];
    if (static_cast<unsigned char>(c) < 0x80) {
      count += kIllegalAscii[static_cast<unsigned char>(c)];
      ++pos;
    } else {
      // No character beyond ASCII is a gesture.
      ++count;
      pos += NextCharacter(history, pos).length;
    }
  }
  return count;
}

std::string StatusLine(std::string_view handLabel, std::string_view rawHistory) {
  std::string line(handLabel);
  line += ": ";
  const std::size_t characters = CountCharacters(rawHistory);
  line += std::to_string(characters);
  line += characters == 1 ? " gesture" : " gestures";
  if (const std::size_t illegal = CountIllegalGestures(rawHistory); illegal > 0) {
    line += ", ";
    line += std::to_string(illegal);
    line += " illegal";
  }
  return line;
}

bool HistoriesConsistent(std::string_view left, std::string_view right) {
  return CountIllegalGestures(left) == 0 && CountIllegalGestures(right) == 0 &&
         CountCharacters(left) == CountCharacters(right);
}

}  // namespace kr
