#include "kr/gestures.h"

#include "kr/characters.h"

namespace kr {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

bool IsKept(char c) {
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
bool IsLegal(char c) { return c == '.' || IsKept(c); }

}  // namespace

std::string NormalizeGestures(std::string_view history) {
  std::string result;
  result.reserve(history.size());
  for (char c : history) {
    c = Upper(c);
    if (IsKept(c)) result.push_back(c);
  }
  return result;
}

std::size_t CountIllegalGestures(std::string_view history) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < history.size();) {
    const char c = history[pos];
    if (static_cast<unsigned char>(c) < 0x80) {
      count += IsLegal(Upper(c)) ? 0 : 1;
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
