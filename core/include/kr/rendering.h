#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kr/spell.h"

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

// The line of one match list entry, as the lists, the printout, the clipboard, the screen
// reader and kr-analyze show it: "3: WFP SFW - Summon Giant" and a line break. Its runs are
// the count and ": ", each made gesture as a run of its own (guessed where it rests on a "?"),
// then one blank, the gestures still to make, kNameSeparator, the name and "\n", plain.
class MatchLine {
 public:
  MatchLine() = default;
  // The line of `spell` with `matched` gestures made, on the last turns of the two normalized
  // histories (a match list's `history` and `otherHistory`).
  MatchLine(SpellView spell, std::int32_t matched, std::string_view history,
            std::string_view otherHistory);

  // The same into this line's own storage, for callers that take lines one at a time.
  void Render(SpellView spell, std::int32_t matched, std::string_view history,
              std::string_view otherHistory);

  const std::vector<StyledRun>& Runs() const& { return runs_; }
  // A line about to go gives its runs away, so that a loop over a new line's runs is safe.
  std::vector<StyledRun> Runs() && { return std::move(runs_); }
  // The text of every run, the closing line break included.
  std::string Text() const;
  // One character per byte of Text(): "." plain, "b" made, "g" guessed.
  std::string StyleMask() const;
  // Characters (as CountCharacters counts them) before the line break.
  std::size_t Length() const;

  // What the line of `spell` at `matched` is made of, which needs no histories: "3: ", the
  // made gestures (the first of the spell's), and the rest, from the blank after them to the
  // end of the name; the line break is no part of them.
  struct Parts {
    std::string count;
    std::string_view made;
    std::string rest;
  };
  static Parts PartsOf(SpellView spell, std::int32_t matched);
  // The count part alone, the same for every spell: "3: ".
  static std::string CountText(std::int32_t matched);

  // The text and the length of the line of `spell` at `matched`, for callers that want many
  // lines' texts without their styles.
  static void AppendText(SpellView spell, std::int32_t matched, std::string& text);
  static std::size_t Length(SpellView spell, std::int32_t matched);

 private:
  std::vector<StyledRun> runs_;
};

}  // namespace kr
