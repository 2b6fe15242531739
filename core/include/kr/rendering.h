#pragma once

#include <string>
#include <vector>

#include "kr/matching.h"

namespace kr {

enum class RunStyle {
  Plain,    // not bold, default text colour
  Made,     // bold, default text colour
  Guessed,  // bold, guess colour
};

// The guess colour, red 170, green 17, blue 34.
inline constexpr unsigned char kGuessRed = 170;
inline constexpr unsigned char kGuessGreen = 17;
inline constexpr unsigned char kGuessBlue = 34;

struct StyledRun {
  std::string text;
  RunStyle style = RunStyle::Plain;

  bool operator==(const StyledRun&) const = default;
};

// One list line: count, gestures made, the rest, the name, and a closing "\n".
struct RenderedLine {
  std::vector<StyledRun> runs;

  std::string Text() const;
};

// One character per byte of the line's text: "." plain, "b" made, "g" guessed.
std::string StyleMask(const RenderedLine& line);

// The lines of every entry of the list, in list order.
std::vector<RenderedLine> RenderMatchLines(const CSpellMatchList& list);

// The runs of one entry, given the list's histories.
RenderedLine RenderMatchLine(const CSpell& spell, const std::string& history,
                             const std::string& otherHistory);
// The same for a match that refers to its book spell.
RenderedLine RenderMatchLine(const SpellMatch& match, const std::string& history,
                             const std::string& otherHistory);
// The same into `line`, reusing its storage: for callers that take the lines one at a time.
void RenderMatchLine(const SpellMatch& match, const std::string& history,
                     const std::string& otherHistory, RenderedLine& line);

}  // namespace kr
