#include "kr/rendering.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

#include "kr/characters.h"

namespace kr {
namespace {

bool IsLowerAscii(char c) { return c >= 'a' && c <= 'z'; }

// The made gestures: 0 to the spell's length, whatever the entry says.
std::size_t MadeGestures(SpellView spell, std::int32_t matched) {
  return matched <= 0 ? 0 : std::min(spell.gestures().size(), static_cast<std::size_t>(matched));
}

// The one layout of a line: writes its count and its rest into the strings given, whose
// storage is kept, and returns its made gestures.
std::string_view WriteParts(SpellView spell, std::int32_t matched, std::string& count,
                            std::string& rest) {
  const std::size_t made = MadeGestures(spell, matched);
  char digits[16];
  count.assign(digits, std::to_chars(digits, digits + sizeof digits, matched).ptr).append(": ");
  // The spell's text from its first gesture still to make: gestures, separator and name.
  const std::string_view unmade = spell.text().substr(made);
  rest.reserve(1 + unmade.size());
  rest.assign(1, ' ').append(unmade);
  return spell.gestures().substr(0, made);
}

// Gesture j of an entry with `made` gestures made rests on a "?": in this hand's turn, or, for
// a two-handed gesture, in the other hand's turn or before the other history begins.
bool IsGuess(std::string_view gestures, std::size_t made, std::size_t j, std::string_view history,
             std::string_view otherHistory) {
  // Gesture j stands `made - j` turns before the end of either history.
  const auto back = static_cast<std::ptrdiff_t>(made - j);
  const std::ptrdiff_t here = static_cast<std::ptrdiff_t>(history.size()) - back;
  if (here >= 0 && here < static_cast<std::ptrdiff_t>(history.size()) &&
      history[static_cast<std::size_t>(here)] == '?')
    return true;
  if (!IsLowerAscii(gestures[j])) return false;
  const std::ptrdiff_t other = static_cast<std::ptrdiff_t>(otherHistory.size()) - back;
  return other < 0 || otherHistory[static_cast<std::size_t>(other)] == '?';
}

}  // namespace

MatchLine::MatchLine(SpellView spell, std::int32_t matched, std::string_view history,
                     std::string_view otherHistory) {
  Render(spell, matched, history, otherHistory);
}

void MatchLine::Render(SpellView spell, std::int32_t matched, std::string_view history,
                       std::string_view otherHistory) {
  // The count, one run per made gesture, and the rest; the runs' strings keep their storage.
  const std::size_t made = MadeGestures(spell, matched);
  runs_.resize(made + 2);
  std::string& rest = runs_[made + 1].text;
  WriteParts(spell, matched, runs_[0].text, rest);
  runs_[0].style = RunStyle::Plain;
  const std::string_view gestures = spell.gestures();
  for (std::size_t j = 0; j < made; ++j) {
    runs_[j + 1].text.assign(1, gestures[j]);
    runs_[j + 1].style =
        IsGuess(gestures, made, j, history, otherHistory) ? RunStyle::Guessed : RunStyle::Made;
  }
  rest.append(1, '\n');
  runs_[made + 1].style = RunStyle::Plain;
}

std::string MatchLine::Text() const {
  std::string text;
  for (const StyledRun& run : runs_) text += run.text;
  return text;
}

std::string MatchLine::StyleMask() const {
  std::string mask;
  for (const StyledRun& run : runs_) {
    const char c = run.style == RunStyle::Plain ? '.' : run.style == RunStyle::Made ? 'b' : 'g';
    mask.append(run.text.size(), c);
  }
  return mask;
}

std::size_t MatchLine::Length() const {
  // The made gestures' runs may split a character's bytes: counted in the whole text.
  const std::size_t length = CountCharacters(Text());
  return length == 0 ? 0 : length - 1;
}

MatchLine::Parts MatchLine::PartsOf(SpellView spell, std::int32_t matched) {
  Parts parts;
  parts.made = WriteParts(spell, matched, parts.count, parts.rest);
  return parts;
}

void MatchLine::AppendText(SpellView spell, std::int32_t matched, std::string& text) {
  const Parts parts = PartsOf(spell, matched);
  text.append(parts.count).append(parts.made).append(parts.rest).append(1, '\n');
}

std::string MatchLine::CountText(std::int32_t matched) {
  std::string count, rest;
  WriteParts(CSpell("", ""), matched, count, rest);
  return count;
}

std::size_t MatchLine::Length(SpellView spell, std::int32_t matched) {
  // Each part ends where ASCII follows, so the parts' characters add up.
  const Parts parts = PartsOf(spell, matched);
  return parts.count.size() + CountCharacters(parts.made) + CountCharacters(parts.rest);
}

}  // namespace kr
