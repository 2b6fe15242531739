#pragma once

// The one matching routine of the core: a spell against the last turns of one hand, in one
// bit-parallel pass that yields every prefix length whose gestures stand on the last turns.

#include <algorithm>
#include <array>
#include <bit>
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

// The class of every spell byte.
extern const std::array<std::uint8_t, 256> kClassOfByte;

constexpr std::uint64_t LowBits(std::size_t n) { return n >= 64 ? ~0ULL : (1ULL << n) - 1; }

// One spell at a time, and the scratch space of the pass, reused from spell to spell. The
// short spells of a refresh take the path written here, where the compiler sees it whole.
class SpellMatcher {
 public:
  // Takes the spell's gestures, which must outlive the matching. `depth` is the most turns
  // any hand offers: positions beyond it can never be reached and are left out.
  void Load(std::string_view gestures, std::size_t depth) {
    gestures_ = gestures;
    bits_ = std::min(gestures.size(), depth);
    if (bits_ > 64) LoadLong();  // short spells are read as they are
  }

  SpellResult Match(const HandTurns& hand) {
    if (gestures_.empty()) return {true, 0};  // nothing to make: always stands finished
    if (bits_ > 64) return MatchLong(hand);
    const HandTurns* hands[] = {&hand};
    std::uint64_t lengths[] = {LowBits(std::min(hand.size(), gestures_.size()))};
    MatchShort(hands, lengths);
    return Result(hand, lengths[0]);
  }

  // The same for both hands at once, each gesture read once.
  std::array<SpellResult, 2> Match(const HandTurns& hand, const HandTurns& other) {
    if (gestures_.empty() || bits_ > 64) return {Match(hand), Match(other)};
    const std::size_t length = gestures_.size();
    const HandTurns* hands[] = {&hand, &other};
    std::uint64_t lengths[] = {LowBits(std::min(hand.size(), length)),
                               LowBits(std::min(other.size(), length))};
    MatchShort(hands, lengths);
    return {Result(hand, lengths[0]), Result(other, lengths[1])};
  }

 private:
  // All prefix lengths at once, bit L - 1 for length L, up to the turns there are. Gesture k
  // of length L falls on the turn of age L - 1 - k, so the lengths that survive gesture k are
  // the ages that make it, shifted up by k; lengths up to k are not concerned.
  template <std::size_t N>
  void MatchShort(const HandTurns* const (&hands)[N], std::uint64_t (&lengths)[N]) const {
    std::uint64_t alive = 0;
    for (const std::uint64_t l : lengths) alive |= l;
    // A spell longer than the turns there are reads only its first 64 gestures here: the
    // lengths fit in 64 bits, and gesture k concerns only the lengths above k.
    const std::size_t read = std::min<std::size_t>(gestures_.size(), 64);
    for (std::size_t k = 0; k < read && (alive >> k) != 0; ++k) {
      const std::uint8_t spellClass = kClassOfByte[static_cast<unsigned char>(gestures_[k])];
      alive = 0;
      for (std::size_t i = 0; i < N; ++i) {
        lengths[i] &= (*hands[i]->TurnsMaking(spellClass) << k) | LowBits(k);
        alive |= lengths[i];
      }
    }
  }

  // The whole spell on the last turns, and the longest beginning short of it.
  SpellResult Result(const HandTurns& hand, std::uint64_t lengths) const {
    const std::size_t length = gestures_.size();
    SpellResult result;
    if (std::min(hand.size(), length) == length) {
      const std::uint64_t whole = std::uint64_t{1} << (length - 1);
      result.finished = (lengths & whole) != 0;
      lengths &= ~whole;
    }
    result.next = static_cast<std::int32_t>(std::bit_width(lengths));
    return result;
  }

  void LoadLong();
  // Spells whose reach exceeds 64: the greatest lengths first, else a Shift-And pass over
  // words, turn by turn.
  SpellResult MatchLong(const HandTurns& hand);
  // The greatest lengths first, 64 at a time, each block checked from both ends, the newest
  // turn and the first gesture, until none of its lengths is left to decide; nothing once
  // `budget` steps are spent.
  std::optional<SpellResult> MatchGreatestFirst(const HandTurns& hand, std::size_t budget);
  // The positions a turn of this kind makes, computed once per hand and kind.
  const std::uint64_t* Made(std::uint8_t kind) {
    if (madeAt_[kind] == kNotYetComputed) AddMade(kind);
    return &made_[madeAt_[kind]];
  }
  void AddMade(std::uint8_t kind);
  bool Step(const std::uint64_t* made);  // true when the state changed
  void ApplyRun(const std::uint64_t* made, std::size_t length);

  std::string_view gestures_;
  std::size_t bits_ = 0;  // the positions kept: min(length, depth)
  std::size_t words_ = 0;
  std::vector<std::uint64_t> masks_;  // kClassCount x words_: the positions of each class
  std::vector<std::uint64_t> state_;  // bit k: the first k + 1 gestures stand on the last turns
  std::size_t top_ = 0;               // words of state_ that may be nonzero
  // Where in made_ each kind's positions are; kNotYetComputed until a turn of it is read.
  static constexpr std::size_t kNotYetComputed = SIZE_MAX;
  std::array<std::size_t, kKindCount> madeAt_{};
  std::vector<std::uint64_t> made_;
  std::vector<std::uint64_t> run_;
};

}  // namespace kr::detail
