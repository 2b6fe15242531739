#pragma once

// The one matching routine of the core: a spell against the last turns of one hand, in one
// bit-parallel pass. Bit k of the state says whether the first k + 1 gestures of the spell
// stand on the last k + 1 turns seen so far.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kr::detail {

// The last turns of one hand, oldest first, each as its kind: the pair of this hand's
// character and the other hand's (or none), with pairs that make the same gestures merged.
class HandTurns {
 public:
  // Both histories normalized; only the last `depth` turns of `history` are kept.
  HandTurns(std::string_view history, std::string_view otherHistory, std::size_t depth);

  std::size_t size() const { return kinds_.size(); }
  const std::vector<std::uint8_t>& kinds() const { return kinds_; }

 private:
  std::vector<std::uint8_t> kinds_;
};

struct SpellResult {
  bool finished = false;  // the whole spell ends on the last turn
  std::int32_t next = 0;  // greatest L < length whose first L gestures end the history; 0: none
};

// One spell at a time: its masks, and the scratch space of the pass, reused from spell to
// spell so that short spells cost no allocation.
class SpellMatcher {
 public:
  // Takes the spell's gestures. `depth` is the most turns any hand offers: positions beyond
  // it can never be reached and are left out.
  void Load(std::string_view gestures, std::size_t depth);

  SpellResult Match(const HandTurns& hand);

  static constexpr std::size_t kMaskCount = 21;

 private:
  SpellResult MatchLong(const HandTurns& hand);
  // The positions a turn of this kind makes, computed once per hand and kind.
  const std::uint64_t* Made(std::uint8_t kind);
  bool Step(const std::uint64_t* made);  // true when the state changed
  void ApplyRun(const std::uint64_t* made, std::size_t length);
  const std::uint64_t* Mask(std::uint8_t id) const { return &masks_[id * words_]; }

  std::size_t length_ = 0;  // the spell's gesture count
  std::size_t bits_ = 0;    // the positions kept: min(length, depth)
  std::size_t words_ = 0;
  std::array<std::uint64_t, kMaskCount> shortMasks_{};  // when bits_ <= 64
  std::array<std::uint8_t, 64> shortIds_{};             // the masks the spell set
  std::size_t shortUsed_ = 0;
  std::vector<std::uint64_t> masks_;  // kMaskCount x words_ otherwise
  std::vector<std::uint64_t> state_;
  std::vector<std::uint64_t> next_;  // the next state; nonzero only below nextTop_
  std::size_t nextTop_ = 0;
  std::size_t top_ = 0;  // words of state_ that may be nonzero
  static constexpr std::size_t kNotMade = SIZE_MAX;
  std::array<std::size_t, 11 * 12> madeAt_{};  // where in made_ each kind's positions are
  std::vector<std::uint64_t> made_;
  std::vector<std::uint64_t> run_;
};

}  // namespace kr::detail
