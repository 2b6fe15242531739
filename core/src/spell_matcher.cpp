#include "spell_matcher.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <string_view>
#include <utility>

namespace kr::detail {
namespace {

// A normalized history holds these 11 characters; '?' comes last. The other hand's turn has
// a twelfth value: no turn, where its history does not reach back that far.
constexpr std::string_view kTurnChars = "#FPSWDC>-B?";
constexpr std::uint8_t kWildcard = 10;
constexpr std::uint8_t kNoTurn = 11;
constexpr std::uint8_t kTurnP = 2;

// The spell's masks: positions whose gesture is ...
constexpr std::uint8_t kZero = 0;      // ... nothing
constexpr std::uint8_t kAll = 1;       // ... anything
constexpr std::uint8_t kNonLower = 2;  // ... no lower-case ASCII letter
constexpr std::uint8_t kExact = 3;     // + turn char 0..9: ... exactly that character
constexpr std::uint8_t kLower = 13;    // + 0..6: ... the lower-case form of "FPSWDCB"
constexpr std::uint8_t kSink = 20;     // ... anything no concrete turn makes by itself
static_assert(kSink + 1 == SpellMatcher::kMaskCount);

// Which of a spell's masks give the gestures that one turn makes: (x | y) & ~z.
struct TurnRecipe {
  std::uint8_t x = 0;
  std::uint8_t y = 0;
  std::uint8_t z = 0;

  constexpr bool operator==(const TurnRecipe&) const = default;
};

// The lower-case mask of a turn character that is a letter, else kZero.
constexpr std::uint8_t LowerMaskOf(std::uint8_t turnChar) {
  constexpr std::string_view kLetters = "FPSWDCB";
  const std::size_t at = kLetters.find(kTurnChars[turnChar]);
  return at == std::string_view::npos ? kZero : static_cast<std::uint8_t>(kLower + at);
}

// The gestures made in a turn where this hand shows `here` and the other hand `other`:
// - a concrete character makes itself, and its lower-case (two-handed) form when the other
//   hand shows the same or "?";
// - "?" makes every gesture that is no lower-case letter, except "P" beside the other hand's
//   "P"; and the lower-case letters the other hand shows, all of them beside its "?", none
//   beside its "P" or where it has no turn.
constexpr TurnRecipe MakeRecipe(std::uint8_t here, std::uint8_t other) {
  if (here != kWildcard) {
    const bool bothHands = other == here || other == kWildcard;
    return {static_cast<std::uint8_t>(kExact + here), bothHands ? LowerMaskOf(here) : kZero, kZero};
  }
  if (other == kNoTurn) return {kNonLower, kZero, kZero};
  if (other == kWildcard) return {kAll, kZero, kZero};
  if (other == kTurnP) return {kNonLower, kZero, static_cast<std::uint8_t>(kExact + kTurnP)};
  return {kNonLower, LowerMaskOf(other), kZero};
}

constexpr auto kRecipes = [] {
  std::array<TurnRecipe, 11 * 12> recipes{};
  for (std::uint8_t here = 0; here < 11; ++here)
    for (std::uint8_t other = 0; other < 12; ++other)
      recipes[here * 12 + other] = MakeRecipe(here, other);
  return recipes;
}();

// Kinds whose recipes are equal count as one: the first kind with that recipe.
constexpr auto kCanonicalKinds = [] {
  std::array<std::uint8_t, 11 * 12> canonical{};
  for (std::size_t kind = 0; kind < canonical.size(); ++kind) {
    std::size_t first = 0;
    while (!(kRecipes[first] == kRecipes[kind])) ++first;
    canonical[kind] = static_cast<std::uint8_t>(first);
  }
  return canonical;
}();

constexpr std::uint8_t kNotATurn = 0xFF;

constexpr auto kTurnIndex = [] {
  std::array<std::uint8_t, 256> index{};
  index.fill(kNotATurn);
  for (std::size_t i = 0; i < kTurnChars.size(); ++i)
    index[static_cast<unsigned char>(kTurnChars[i])] = static_cast<std::uint8_t>(i);
  return index;
}();

// For each spell byte, the mask its position joins, and whether it is a lower-case letter.
struct ByteClass {
  std::uint8_t mask = kSink;
  bool lower = false;
};

constexpr auto kByteClasses = [] {
  std::array<ByteClass, 256> classes;
  classes.fill(ByteClass{});  // not `classes{}`: that gives GCC 12 zeros, not kSink
  for (std::size_t b = 0; b < 256; ++b) {
    if (b >= 'a' && b <= 'z') {
      const std::uint8_t upper = kTurnIndex[b - ('a' - 'A')];
      classes[b] = {upper == kNotATurn ? kSink : LowerMaskOf(upper), true};
      if (classes[b].mask == kZero) classes[b].mask = kSink;
    } else if (const std::uint8_t turn = kTurnIndex[b]; turn != kNotATurn && turn != kWildcard) {
      classes[b] = {static_cast<std::uint8_t>(kExact + turn), false};
    }
  }
  return classes;
}();

constexpr std::uint64_t LowBits(std::size_t n) { return n >= 64 ? ~0ULL : (1ULL << n) - 1; }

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
        t < alone ? kNoTurn : kTurnIndex[static_cast<unsigned char>(other[t - alone])];
    assert(mine != kNotATurn && theirs != kNotATurn && "histories must be normalized");
    kinds[t] = kCanonicalKinds[mine * 12 + theirs];
  }
}

void SpellMatcher::Load(std::string_view gestures, std::size_t depth) {
  length_ = gestures.size();
  bits_ = std::min(length_, depth);
  if (bits_ <= 64) {
    // Clearing only the masks the previous spell set is much cheaper than clearing all
    // of them, for spells of a few gestures.
    for (std::size_t k = 0; k < shortUsed_; ++k) shortMasks_[shortIds_[k]] = 0;
    shortUsed_ = bits_;
    std::uint64_t lower = 0;
    for (std::size_t k = 0; k < bits_; ++k) {
      const ByteClass c = kByteClasses[static_cast<unsigned char>(gestures[k])];
      const std::uint64_t bit = 1ULL << k;
      shortMasks_[c.mask] |= bit;
      shortIds_[k] = c.mask;
      if (c.lower) lower |= bit;
    }
    shortMasks_[kAll] = LowBits(bits_);
    shortMasks_[kNonLower] = LowBits(bits_) & ~lower;
    return;
  }
  words_ = (bits_ + 63) / 64;
  masks_.assign(kMaskCount * words_, 0);
  std::uint64_t* lower = &masks_[kNonLower * words_];  // inverted below
  for (std::size_t k = 0; k < bits_; ++k) {
    const ByteClass c = kByteClasses[static_cast<unsigned char>(gestures[k])];
    const std::uint64_t bit = 1ULL << (k % 64);
    masks_[c.mask * words_ + k / 64] |= bit;
    if (c.lower) lower[k / 64] |= bit;
  }
  std::uint64_t* all = &masks_[kAll * words_];
  for (std::size_t j = 0; j < words_; ++j) {
    all[j] = LowBits(bits_ - j * 64);
    lower[j] = all[j] & ~lower[j];
  }
}

SpellResult SpellMatcher::Match(const HandTurns& hand) {
  if (length_ == 0) return {true, 0};  // nothing to make: an empty spell always stands finished
  if (bits_ > 64) return MatchLong(hand);
  // Every turn that can matter: the last min(h, s).
  const std::size_t turns = std::min(hand.size(), length_);
  const std::uint8_t* kind = hand.kinds().data() + (hand.size() - turns);
  const std::uint64_t* m = shortMasks_.data();
  std::uint64_t state = 0;
  for (std::size_t t = 0; t < turns; ++t) {
    const TurnRecipe& r = kRecipes[kind[t]];
    state = ((state << 1) | 1) & (m[r.x] | m[r.y]) & ~m[r.z];
  }
  SpellResult result;
  if (bits_ == length_) {
    const std::uint64_t whole = 1ULL << (length_ - 1);
    result.finished = (state & whole) != 0;
    state &= ~whole;
  }
  result.next = static_cast<std::int32_t>(std::bit_width(state));
  return result;
}

SpellResult SpellMatcher::MatchLong(const HandTurns& hand) {
  const std::size_t turns = std::min(hand.size(), length_);
  state_.assign(words_, 0);
  next_.assign(words_, 0);
  top_ = 0;
  nextTop_ = 0;
  madeAt_.fill(kNotMade);
  made_.clear();
  const std::uint8_t* kinds = hand.kinds().data();
  for (std::size_t t = hand.size() - turns; t < hand.size();) {
    const std::uint8_t kind = kinds[t];
    std::size_t run = 1;
    while (t + run < hand.size() && kinds[t + run] == kind) ++run;
    t += run;
    // Step by step, the state may grow by a word every 64 turns; as one operation, a run
    // costs about three passes per bit of its length.
    const std::size_t stepCost = run * std::min(top_ + 1 + run / 128, words_);
    if (stepCost > words_ * 3 * (std::bit_width(run) + 1)) {
      ApplyRun(Made(kind), run);
      continue;
    }
    // The same turn again after one that changed nothing changes nothing again.
    const std::uint64_t* made = Made(kind);
    std::size_t k = 0;
    while (k < run && Step(made)) ++k;
  }
  SpellResult result;
  if (bits_ == length_) {
    const std::size_t last = length_ - 1;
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

const std::uint64_t* SpellMatcher::Made(std::uint8_t kind) {
  if (madeAt_[kind] == kNotMade) {
    const TurnRecipe& recipe = kRecipes[kind];
    madeAt_[kind] = made_.size();
    const std::uint64_t* x = Mask(recipe.x);
    const std::uint64_t* y = Mask(recipe.y);
    const std::uint64_t* z = Mask(recipe.z);
    for (std::size_t j = 0; j < words_; ++j) made_.push_back((x[j] | y[j]) & ~z[j]);
  }
  return &made_[madeAt_[kind]];
}

bool SpellMatcher::Step(const std::uint64_t* made) {
  // The state only grows one bit per turn: one word past the highest nonzero one at most.
  const std::size_t limit = std::min(top_ + 1, words_);
  const std::uint64_t* now = state_.data();
  std::uint64_t* next = next_.data();
  std::uint64_t changed = 0;
  next[0] = ((now[0] << 1) | 1) & made[0];
  changed |= next[0] ^ now[0];
  for (std::size_t j = 1; j < limit; ++j) {
    next[j] = ((now[j] << 1) | (now[j - 1] >> 63)) & made[j];
    changed |= next[j] ^ now[j];
  }
  // What an earlier, longer state left above the new one.
  for (std::size_t j = limit; j < nextTop_; ++j) next[j] = 0;
  nextTop_ = top_;
  std::swap(state_, next_);
  top_ = limit;
  while (top_ > 0 && state_[top_ - 1] == 0) --top_;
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
