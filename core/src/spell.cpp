#include "kr/spell.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <utility>

namespace kr {
namespace {

unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// Folded comparison of two byte strings: <0, 0 or >0; a string that ends first sorts first.
int CompareFolded(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (ca == cb) continue;
    const unsigned char fa = Fold(ca), fb = Fold(cb);
    if (fa != fb) return fa < fb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The first 16 bytes of a folded key, big-endian and padded with zero bytes: keys whose
// prefixes differ compare as their prefixes do.
struct KeyPrefix {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
};

KeyPrefix MakeKeyPrefix(std::string_view key) {
  KeyPrefix prefix;
  const std::size_t n = std::min<std::size_t>(key.size(), 16);
  for (std::size_t i = 0; i < n; ++i) {
    std::uint64_t& word = i < 8 ? prefix.high : prefix.low;
    word |= std::uint64_t{Fold(static_cast<unsigned char>(key[i]))} << (8 * (7 - i % 8));
  }
  return prefix;
}

// New spells up to this many go straight to their places, each found by a binary search;
// more are sorted among themselves first and then merged in.
constexpr std::size_t kInsertedOneByOne = 16;

}  // namespace

std::int32_t SpellView::CompareSpells(SpellView other) const {
  if (matched != other.matched) {
    const std::int64_t difference = std::int64_t{other.matched} - matched;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(difference, INT32_MIN, INT32_MAX));
  }
  return CompareFolded(text_, other.text_);
}

CSpell::CSpell(std::string_view gestures, std::string_view name, std::int32_t matched)
    : matched(matched), gestureLength_(gestures.size()) {
  text_.reserve(gestures.size() + kNameSeparator.size() + name.size());
  text_.append(gestures).append(kNameSeparator).append(name);
}

std::int32_t CompareSpellKeys(SpellView a, SpellView b) {
  return CompareFolded(a.text(), b.text());
}

void CSpellBook::AddSpell(std::string_view gestures, std::string_view name, std::int32_t matched) {
  const std::size_t length = gestures.size() + kNameSeparator.size() + name.size();
  if (length > UINT32_MAX - texts_.size()) throw std::length_error("spell book too large");
  const Slot slot{static_cast<std::uint32_t>(texts_.size()), static_cast<std::uint32_t>(length),
                  static_cast<std::uint32_t>(gestures.size()), matched};
  // Whatever fails leaves the book as it was.
  if (texts_.capacity() - texts_.size() < length) {
    // Grown into a new buffer, so that a spell taken from this book's own texts is copied
    // before the old buffer goes.
    std::string grown;
    grown.reserve(std::max(texts_.size() + length, 2 * texts_.capacity()));
    grown.append(texts_).append(gestures).append(kNameSeparator).append(name);
    slots_.push_back(slot);
    texts_.swap(grown);
  } else {
    slots_.push_back(slot);
    texts_.append(gestures).append(kNameSeparator).append(name);
  }
  const std::size_t gestureCount = std::min<std::size_t>(gestures.size(), INT32_MAX);
  longest_ = std::max(longest_, static_cast<std::int32_t>(gestureCount));
}

void CSpellBook::Reserve(std::size_t spells, std::size_t bytes) {
  slots_.reserve(slots_.size() + spells);
  texts_.reserve(texts_.size() + bytes + spells * kNameSeparator.size());
}

void CSpellBook::Clear() {
  texts_ = std::string();
  slots_ = std::vector<Slot>();
  sorted_ = 0;
  longest_ = 0;
}

CSpellBook::Spells CSpellBook::spells() const {
  SortSpells();
  return Spells(slots_.data(), slots_.size(), texts_.data());
}

SpellView CSpellBook::View(const Slot& slot) const {
  return SpellView(std::string_view(texts_.data() + slot.offset, slot.length), slot.gestureLength,
                   slot.matched);
}

bool CSpellBook::Before(const Slot& a, const Slot& b) const {
  return SortsBefore(View(a), View(b));
}

void CSpellBook::SortSpells() const {
  if (sorted_ == slots_.size()) return;
  const auto before = [this](const Slot& a, const Slot& b) { return Before(a, b); };
  const auto begin = slots_.begin();
  if (slots_.size() - sorted_ <= kInsertedOneByOne) {
    // Each after the equal spells before it: those added earlier.
    for (auto at = begin + static_cast<std::ptrdiff_t>(sorted_); at != slots_.end(); ++at)
      std::rotate(std::upper_bound(begin, at, *at, before), at, at + 1);
  } else {
    SortNewSpells();
    // Stable: the spells that were there before stand before equal new ones.
    std::inplace_merge(begin, begin + static_cast<std::ptrdiff_t>(sorted_), slots_.end(), before);
    LayTextsInOrder();
  }
  sorted_ = slots_.size();
}

void CSpellBook::LayTextsInOrder() const {
  const bool inOrder =
      std::is_sorted(slots_.begin(), slots_.end(),
                     [](const Slot& a, const Slot& b) { return a.offset < b.offset; });
  if (inOrder) return;
  // A book read in order would otherwise wait on memory for every spell's text.
  std::string laid;
  try {
    laid.reserve(texts_.size());
  } catch (const std::bad_alloc&) {
    return;  // only slower to read
  }
  for (Slot& slot : slots_) {
    const auto offset = static_cast<std::uint32_t>(laid.size());
    laid.append(texts_, slot.offset, slot.length);
    slot.offset = offset;
  }
  texts_.swap(laid);
}

void CSpellBook::SortNewSpells() const {
  Slot* const fresh = slots_.data() + sorted_;
  const std::size_t n = slots_.size() - sorted_;
  // A page that lists its spells in order, as the game's do, is left as it is.
  if (std::is_sorted(fresh, fresh + n,
                     [this](const Slot& a, const Slot& b) { return Before(a, b); }))
    return;
  // Sorting a large book is dominated by reading texts that lie anywhere in memory. So the
  // spells are sorted first by their first 16 folded key bytes alone, and only the runs that
  // these leave equal are sorted by their whole keys, each run's few texts read while they are
  // at hand. Equal keys are ordered by their place in the texts, which is their order of
  // adding: the unstable sort gives the stable order.
  struct Entry {
    KeyPrefix prefix;
    Slot slot;
  };
  std::vector<Entry> entries(n);
  for (std::size_t i = 0; i < n; ++i) entries[i] = {MakeKeyPrefix(View(fresh[i]).text()), fresh[i]};
  const auto samePrefix = [](const Entry& a, const Entry& b) {
    return a.slot.matched == b.slot.matched && a.prefix.high == b.prefix.high &&
           a.prefix.low == b.prefix.low;
  };
  std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    if (a.slot.matched != b.slot.matched) return a.slot.matched > b.slot.matched;
    if (a.prefix.high != b.prefix.high) return a.prefix.high < b.prefix.high;
    return a.prefix.low < b.prefix.low;
  });
  const auto wholeKeyBefore = [this](const Entry& a, const Entry& b) {
    // Keys of up to 16 bytes with equal prefixes are equal up to the shorter one's end.
    if (a.slot.length > 16 || b.slot.length > 16) {
      if (const int c = CompareFolded(View(a.slot).text(), View(b.slot).text())) return c < 0;
    } else if (a.slot.length != b.slot.length) {
      return a.slot.length < b.slot.length;
    }
    return a.slot.offset < b.slot.offset;
  };
  for (auto run = entries.begin(); run != entries.end();) {
    auto end = run + 1;
    while (end != entries.end() && samePrefix(*run, *end)) ++end;
    if (end - run > 1) std::sort(run, end, wholeKeyBefore);
    run = end;
  }
  for (std::size_t i = 0; i < n; ++i) fresh[i] = entries[i].slot;
}

}  // namespace kr
