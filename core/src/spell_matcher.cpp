#include "spell_matcher.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <optional>
#include <string_view>
#include <utility>

namespace kr::detail {
namespace {

// A normalized history holds these 11 characters; '?' comes last. The other hand's turn has
// a twelfth value, kNoOtherTurn: none, where its history does not reach back that far.
constexpr std::string_view kTurnChars = "#FPSWDC>-B?";
constexpr std::uint8_t kWildcard = 10;
constexpr std::uint8_t kNoOtherTurn = 11;
constexpr std::uint8_t kTurnP = 2;
constexpr std::string_view kTurnLetters = "FPSWDCB";

// The classes of spell bytes: every byte of one class is made in the same turns.
constexpr std::uint8_t kExact = 0;        // + turn char 0..9: that character itself
constexpr std::uint8_t kLower = 10;       // + 0..6: the lower-case form of a turn letter
constexpr std::uint8_t kOther = 17;       // any other byte that is no lower-case letter
constexpr std::uint8_t kOtherLower = 18;  // any other lower-case letter
static_assert(kOtherLower + 1 == kClassCount);

constexpr std::uint32_t Bit(std::uint8_t spellClass) { return std::uint32_t{1} << spellClass; }

// The lower-case class of a turn character that is a letter; 0 for none.
constexpr std::uint32_t LowerOf(std::uint8_t turnChar) {
  const std::size_t at = kTurnLetters.find(kTurnChars[turnChar]);
  return at == std::string_view::npos ? 0 : Bit(static_cast<std::uint8_t>(kLower + at));
}

// The classes made in a turn where this hand shows `here` and the other hand `other`, by
// the position test:
// - a concrete character makes itself, and its lower-case (two-handed) form when the other
//   hand shows the same or "?";
// - "?" makes every gesture that is no lower-case letter, except "P" beside the other hand's
//   "P"; and the lower-case letters the other hand shows: all beside its "?", none beside
//   its "P" or where it has no turn.
constexpr std::uint32_t MadeClasses(std::uint8_t here, std::uint8_t other) {
  if (here != kWildcard) {
    const bool bothHands = other == here || other == kWildcard;
    return Bit(kExact + here) | (bothHands ? LowerOf(here) : 0);
  }
  std::uint32_t made = Bit(kOther);
  for (std::uint8_t c = 0; c < kWildcard; ++c) made |= Bit(kExact + c);
  if (other == kTurnP) return made & ~Bit(kExact + kTurnP);
  if (other == kWildcard) return Bit(kClassCount) - 1;  // every class
  return other == kNoOtherTurn ? made : made | LowerOf(other);
}

// A table over every kind, of value(here, other).
template <typename Value>
constexpr auto PerKind(Value value) {
  std::array<decltype(value(std::uint8_t{}, std::uint8_t{})), kKindCount> table{};
  for (std::uint8_t here = 0; here < kKindCount / kOtherValues; ++here)
    for (std::uint8_t other = 0; other < kOtherValues; ++other)
      table[KindOf(here, other)] = value(here, other);
  return table;
}

constexpr auto kMade = PerKind(MadeClasses);

// Kinds that make the same classes count as one: the first such kind.
constexpr auto kCanonicalKinds = [] {
  std::array<std::uint8_t, kKindCount> canonical{};
  for (std::size_t kind = 0; kind < canonical.size(); ++kind) {
    std::size_t first = 0;
    while (kMade[first] != kMade[kind]) ++first;
    canonical[kind] = static_cast<std::uint8_t>(first);
  }
  return canonical;
}();

// Each byte's index in kTurnChars; kNotATurnCharacter for the bytes a normalized history has
// not.
constexpr std::uint8_t kNotATurnCharacter = 0xFF;
constexpr auto kTurnIndex = [] {
  std::array<std::uint8_t, 256> index{};
  index.fill(kNotATurnCharacter);
  for (std::size_t i = 0; i < kTurnChars.size(); ++i)
    index[static_cast<unsigned char>(kTurnChars[i])] = static_cast<std::uint8_t>(i);
  return index;
}();

constexpr auto kClassOf = [] {
  std::array<std::uint8_t, 256> classes{};
  for (std::size_t b = 0; b < 256; ++b) {
    if (b >= 'a' && b <= 'z') {
      const std::size_t at = kTurnLetters.find(static_cast<char>(b - ('a' - 'A')));
      classes[b] =
          at == std::string_view::npos ? kOtherLower : static_cast<std::uint8_t>(kLower + at);
    } else {
      const std::uint8_t turn = kTurnIndex[b];
      classes[b] = turn == kNotATurnCharacter || turn == kWildcard ? kOther : kExact + turn;
    }
  }
  return classes;
}();

std::uint8_t ClassOf(char gesture) { return kClassOf[static_cast<unsigned char>(gesture)]; }

// Bits first to first + 63 of a mask of `words` words; first may be as low as -63, and the
// bits below 0 count as set: a length shorter than the gesture or turn asked about has
// nothing to check there.
std::uint64_t BitsFrom(const std::uint64_t* mask, std::size_t words, std::ptrdiff_t first) {
  if (first < 0) return LowBits(static_cast<std::size_t>(-first)) | (mask[0] << -first);
  const auto word = static_cast<std::size_t>(first) / 64;
  const unsigned bit = static_cast<std::size_t>(first) % 64;
  const std::uint64_t low = word < words ? mask[word] : 0;
  const std::uint64_t high = word + 1 < words ? mask[word + 1] : 0;
  return bit == 0 ? low : (low >> bit) | (high << (64 - bit));
}

// dst[k] &= (k < n ? 1 : src[k - n]) bit by bit, over `words` words. Runs from the top word
// down, so that dst and src may be the same.
void AndShiftedFillingOnes(std::uint64_t* dst, const std::uint64_t* src, std::size_t words,
                           std::size_t n) {
  const auto q = static_cast<std::ptrdiff_t>(n / 64);
  const unsigned b = n % 64;
  const auto source = [&](std::ptrdiff_t j) { return j < 0 ? ~0ULL : src[j]; };
  for (auto i = static_cast<std::ptrdiff_t>(words) - 1; i >= 0; --i) {
    const std::uint64_t high = source(i - q);
    const std::uint64_t shifted = b == 0 ? high : (high << b) | (source(i - q - 1) >> (64 - b));
    dst[i] &= shifted;
  }
}

}  // namespace

HandTurns::HandTurns(std::string_view history, std::string_view otherHistory, std::size_t depth) {
  const std::size_t h = history.size();
  const std::size_t kept = std::min(h, depth);
  kinds_.resize(kept);
  const char* here = history.data() + (h - kept);
  // The two histories are aligned at their ends; the other hand's history may begin later.
  const std::size_t alone = kept - std::min(kept, otherHistory.size());
  const char* other = otherHistory.data() + otherHistory.size() - (kept - alone);
  // A plain pointer: stores through a vector's bytes would make the compiler reload the
  // vector on every turn.
  std::uint8_t* kinds = kinds_.data();
  for (std::size_t t = 0; t < kept; ++t) {
    const std::uint8_t mine = kTurnIndex[static_cast<unsigned char>(here[t])];
    const std::uint8_t theirs =
        t < alone ? kNoOtherTurn : kTurnIndex[static_cast<unsigned char>(other[t - alone])];
    assert(mine != kNotATurnCharacter && theirs != kNotATurnCharacter &&
           "histories must be normalized");
    kinds[t] = kCanonicalKinds[KindOf(mine, theirs)];
  }
  ageWords_ = std::max<std::size_t>(1, (kept + 63) / 64);
  byAge_.assign(kClassCount * ageWords_, 0);
  for (std::size_t age = 0; age < kept; ++age)
    for (std::uint32_t made = kMade[kinds[kept - 1 - age]]; made != 0; made &= made - 1)
      byAge_[std::countr_zero(made) * ageWords_ + age / 64] |= std::uint64_t{1} << (age % 64);
}

const std::array<std::uint8_t, 256> kClassOfByte = kClassOf;

void SpellMatcher::LoadLong() {
  words_ = (bits_ + 63) / 64;
  masks_.assign(kClassCount * words_, 0);
  for (std::size_t k = 0; k < bits_; ++k)
    masks_[ClassOf(gestures_[k]) * words_ + k / 64] |= std::uint64_t{1} << (k % 64);
}

SpellResult SpellMatcher::MatchLong(const HandTurns& hand) {
  const std::size_t length = gestures_.size();
  const std::size_t turns = std::min(hand.size(), length);
  madeAt_.fill(kNotYetComputed);
  made_.clear();
  // Most long spells are settled at once by their greatest lengths; the pass over every
  // length, whose cost is certain, runs only where that takes more steps than there are
  // turns.
  if (const std::optional<SpellResult> quick = MatchGreatestFirst(hand, turns + 256)) return *quick;
  // The pass over words, turn by turn: at most turns * words steps, which the bound on a
  // history's length keeps small.
  state_.assign(words_, 0);
  top_ = 0;
  const std::uint8_t* kinds = hand.kinds().data();
  for (std::size_t t = hand.size() - turns; t < hand.size();) {
    const std::uint8_t kind = kinds[t];
    std::size_t run = 1;
    while (t + run < hand.size() && kinds[t + run] == kind) ++run;
    t += run;
    // Step by step, the state may grow by a word every 64 turns; as one operation, a run
    // costs about three passes per bit of its length.
    const std::size_t stepCost = run * std::min(top_ + 1 + run / 128, words_);
    const std::size_t runCost = words_ * 3 * (std::bit_width(run) + 1);
    if (stepCost > runCost) {
      ApplyRun(Made(kind), run);
      continue;
    }
    // The same turn again after one that changed nothing changes nothing again.
    const std::uint64_t* made = Made(kind);
    std::size_t k = 0;
    while (k < run && Step(made)) ++k;
  }
  SpellResult result;
  if (bits_ == length) {
    const std::size_t last = length - 1;
    result.finished = (state_[last / 64] >> (last % 64)) & 1;
    state_[last / 64] &= ~(1ULL << (last % 64));
  }
  for (std::size_t j = words_; j-- > 0;)
    if (state_[j] != 0) {
      result.next = static_cast<std::int32_t>(j * 64 + std::bit_width(state_[j]));
      break;
    }
  return result;
}

std::optional<SpellResult> SpellMatcher::MatchGreatestFirst(const HandTurns& hand,
                                                            std::size_t budget) {
  const std::size_t length = gestures_.size();
  const std::size_t turns = std::min(hand.size(), length);
  const std::uint8_t* kinds = hand.kinds().data();
  const std::size_t newest = hand.size() - 1;  // used only where there are turns
  SpellResult result;
  // Lengths lo to hi, bit i for length lo + i. Gesture L - 1 - age of length L falls on the
  // turn `age` turns back. Checking back from the newest turn and on from the first gesture,
  // length L is decided once the two have covered L gestures between them.
  for (std::size_t hi = turns; hi > 0;) {
    const auto lo = static_cast<std::ptrdiff_t>(hi > 64 ? hi - 63 : 1);
    std::uint64_t alive = LowBits(hi - static_cast<std::size_t>(lo) + 1);
    std::ptrdiff_t back = 0, on = 0;
    for (;;) {
      const std::ptrdiff_t decided = std::max<std::ptrdiff_t>(0, back + on + 1 - lo);
      if (decided >= 64 || (alive >> decided) == 0) break;
      if (budget-- == 0) return std::nullopt;
      if (back <= on) {
        alive &=
            BitsFrom(Made(kinds[newest - static_cast<std::size_t>(back)]), words_, lo - 1 - back);
        ++back;
      } else {
        alive &= BitsFrom(hand.TurnsMaking(ClassOf(gestures_[on])), hand.ageWords(), lo - 1 - on);
        ++on;
      }
    }
    if (hi == length) {
      const std::uint64_t whole = std::uint64_t{1} << (length - static_cast<std::size_t>(lo));
      result.finished = (alive & whole) != 0;
      alive &= ~whole;
    }
    if (alive != 0) {
      result.next = static_cast<std::int32_t>(lo - 1 + std::bit_width(alive));
      return result;
    }
    hi = static_cast<std::size_t>(lo) - 1;
  }
  return result;
}

void SpellMatcher::AddMade(std::uint8_t kind) {
  madeAt_[kind] = made_.size();
  made_.resize(made_.size() + words_, 0);
  std::uint64_t* made = &made_[madeAt_[kind]];
  for (std::uint32_t classes = kMade[kind]; classes != 0; classes &= classes - 1) {
    const std::uint64_t* positions = &masks_[std::countr_zero(classes) * words_];
    for (std::size_t j = 0; j < words_; ++j) made[j] |= positions[j];
  }
}

bool SpellMatcher::Step(const std::uint64_t* made) {
  // The state only grows one bit per turn: one word past the highest nonzero one at most. From
  // the top down, so that each word still reads the word below it as it was.
  const std::size_t limit = std::min(top_ + 1, words_);
  std::uint64_t* state = state_.data();
  std::uint64_t changed = 0;
  for (std::size_t j = limit; j-- > 1;) {
    const std::uint64_t next = ((state[j] << 1) | (state[j - 1] >> 63)) & made[j];
    changed |= next ^ state[j];
    state[j] = next;
  }
  const std::uint64_t first = ((state[0] << 1) | 1) & made[0];
  changed |= first ^ state[0];
  state[0] = first;
  top_ = limit;
  while (top_ > 0 && state[top_ - 1] == 0) --top_;
  return changed != 0;
}

// `length` turns alike at once: bit k survives when bit k - length was set (or k < length)
// and the turn makes every position from k - length + 1 to k.
void SpellMatcher::ApplyRun(const std::uint64_t* made, std::size_t length) {
  // run_ = the positions whose last `span` positions (down to 0) are all made, with span
  // grown to `length` by doubling and adding one.
  run_.assign(made, made + words_);
  std::size_t span = 1;
  for (int bit = static_cast<int>(std::bit_width(length)) - 2; bit >= 0; --bit) {
    AndShiftedFillingOnes(run_.data(), run_.data(), words_, span);
    span *= 2;
    if ((length >> bit) & 1) {
      AndShiftedFillingOnes(run_.data(), made, words_, span);
      span += 1;
    }
  }
  AndShiftedFillingOnes(run_.data(), state_.data(), words_, length);
  std::swap(state_, run_);
  top_ = words_;
  while (top_ > 0 && state_[top_ - 1] == 0) --top_;
}

}  // namespace kr::detail
