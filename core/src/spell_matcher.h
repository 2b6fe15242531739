#pragma once

// The one matching routine of the core: a spell against the last turns of one hand, in one
// bit-parallel pass that yields every prefix length whose gestures stand on the last turns.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kr::detail {

// Spell bytes fall into classes whose bytes are made in the same turns: each of the ten
// concrete history characters, the lower-case forms of the seven history letters, any other
// byte, any other lower-case letter.
inline constexpr std::size_t kClassCount = 19;

// A turn's kind: this hand's character, one of 11, and the other hand's, one of the same 11
// or no turn.
inline constexpr std::size_t kOtherValues = 12;
inline constexpr std::size_t kKindCount = 11 * kOtherValues;
constexpr std::size_t KindOf(std::size_t here, std::size_t other) {
  return here * kOtherValues + other;
}

// The last turns of one hand, oldest first, each as its kind: the pair of this hand's
// character and the other hand's (or none), with pairs that make the same gestures merged.
class HandTurns {
 public:
  // Both histories normalized; only the last `depth` turns of `history` are kept.
  HandTurns(std::string_view history, std::string_view otherHistory, std::size_t depth);

  std::size_t size() const { return kinds_.size(); }
  const std::vector<std::uint8_t>& kinds() const { return kinds_; }
  // The turns that make a class: bit j for the turn j turns back, over ageWords() words.
  const std::uint64_t* TurnsMaking(std::uint8_t spellClass) const {
    return &byAge_[spellClass * ageWords_];
  }
  std::size_t ageWords() const { return ageWords_; }

 private:
  std::vector<std::uint8_t> kinds_;
  std::size_t ageWords_ = 1;
  std::vector<std::uint64_t> byAge_;  // kClassCount x ageWords_
};

struct SpellResult {
  bool finished = false;  // the whole spell ends on the last turn
  std::int32_t next = 0;  // greatest L < length whose first L gestures end the history; 0: none
};

// One spell at a time, and the scratch space of the pass, reused from spell to spell.
class SpellMatcher {
 public:
  // Takes the spell's gestures, which must outlive the matching. `depth` is the most turns
  // any hand offers: positions beyond it can never be reached and are left out.
  void Load(std::string_view gestures, std::size_t depth);

  SpellResult Match(const HandTurns& hand);

 private:
  // Spells whose reach exceeds 64: the greatest lengths first, else a Shift-And pass over
  // words, turn by turn.
  SpellResult MatchLong(const HandTurns& hand);
  // The greatest lengths first, 64 at a time, each block checked from both ends, the newest
  // turn and the first gesture, until none of its lengths is left to decide; nothing once
  // `budget` steps are spent.
  std::optional<SpellResult> MatchGreatestFirst(const HandTurns& hand, std::size_t budget);
  // The positions a turn of this kind makes, computed once per hand and kind.
  const std::uint64_t* Made(std::uint8_t kind);
  bool Step(const std::uint64_t* made);  // true when the state changed
  void ApplyRun(const std::uint64_t* made, std::size_t length);

  std::string_view gestures_;
  std::size_t bits_ = 0;  // the positions kept: min(length, depth)
  std::size_t words_ = 0;
  std::vector<std::uint64_t> masks_;  // kClassCount x words_: the positions of each class
  std::vector<std::uint64_t> state_;  // bit k: the first k + 1 gestures stand on the last turns
  std::size_t top_ = 0;               // words of state_ that may be nonzero
  std::vector<std::uint64_t> next_;   // the next state; nonzero only below nextTop_
  std::size_t nextTop_ = 0;
  static constexpr std::size_t kNotMade = SIZE_MAX;
  std::array<std::size_t, kKindCount> madeAt_{};  // where in made_ each kind's positions are
  std::vector<std::uint64_t> made_;
  std::vector<std::uint64_t> run_;
};

}  // namespace kr::detail
