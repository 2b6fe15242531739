#include "kr/rendering.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

namespace kr {
namespace {

bool IsLowerAscii(char c) { return c >= 'a' && c <= 'z'; }

// Gesture j of an entry with `matched` m rests on a "?": in this hand's turn, or, for a
// two-handed gesture, in the other hand's turn or before the other history begins.
bool IsGuess(const std::string& gestures, std::size_t matched, std::size_t j,
             const std::string& history, const std::string& otherHistory) {
  const auto m = static_cast<std::ptrdiff_t>(matched);
  const auto jj = static_cast<std::ptrdiff_t>(j);
  const std::ptrdiff_t pH = static_cast<std::ptrdiff_t>(history.size()) - m + jj;
  if (pH >= 0 && pH < static_cast<std::ptrdiff_t>(history.size()) && history[pH] == '?')
    return true;
  if (!IsLowerAscii(gestures[j])) return false;
  const std::ptrdiff_t pO = static_cast<std::ptrdiff_t>(otherHistory.size()) - m + jj;
  return pO < 0 || otherHistory[pO] == '?';
}

}  // namespace

std::string RenderedLine::Text() const {
  std::string text;
  for (const StyledRun& run : runs) text += run.text;
  return text;
}

std::string StyleMask(const RenderedLine& line) {
  std::string mask;
  for (const StyledRun& run : line.runs) {
    const char c = run.style == RunStyle::Plain ? '.' : run.style == RunStyle::Made ? 'b' : 'g';
    mask.append(run.text.size(), c);
  }
  return mask;
}

RenderedLine RenderMatchLine(const CSpell& spell, const std::string& history,
                             const std::string& otherHistory) {
  return RenderMatchLine(SpellMatch{&spell, spell.matched}, history, otherHistory);
}

RenderedLine RenderMatchLine(const SpellMatch& match, const std::string& history,
                             const std::string& otherHistory) {
  RenderedLine line;
  RenderMatchLine(match, history, otherHistory, line);
  return line;
}

void RenderMatchLine(const SpellMatch& match, const std::string& history,
                     const std::string& otherHistory, RenderedLine& line) {
  const CSpell& spell = *match.spell;
  const std::size_t s = spell.gestures.size();
  // A match list's entries hold 0 <= matched <= gestures; clamp so a hand-made entry can't
  // index past its gestures.
  const std::size_t m =
      match.matched <= 0 ? 0 : std::min(s, static_cast<std::size_t>(match.matched));
  // The count, one run per made gesture, and the rest; the runs' strings keep their storage.
  auto& runs = line.runs;
  runs.resize(m + 2);
  char count[16];
  const auto written = std::to_chars(count, count + sizeof count, match.matched).ptr;
  runs[0].text.assign(count, written).append(": ");
  runs[0].style = RunStyle::Plain;
  for (std::size_t j = 0; j < m; ++j) {
    runs[j + 1].text.assign(1, spell.gestures[j]);
    runs[j + 1].style =
        IsGuess(spell.gestures, m, j, history, otherHistory) ? RunStyle::Guessed : RunStyle::Made;
  }
  std::string& rest = runs[m + 1].text;
  rest.assign(1, ' ').append(spell.gestures, m).append(" - ").append(spell.name).append(1, '\n');
  runs[m + 1].style = RunStyle::Plain;
}

std::vector<RenderedLine> RenderMatchLines(const CSpellMatchList& list) {
  std::vector<RenderedLine> lines;
  lines.reserve(list.spells.size());
  for (const CSpell& spell : list.spells)
    lines.push_back(RenderMatchLine(spell, list.history, list.otherHistory));
  return lines;
}

}  // namespace kr
