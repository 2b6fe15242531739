#include "kr/spell.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <utility>

namespace kr {
namespace {

unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// Folded comparison of the first n bytes of a and b: <0, 0 or >0.
int CompareFolded(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char ca = static_cast<unsigned char>(a[i]);
    const unsigned char cb = static_cast<unsigned char>(b[i]);
    if (ca == cb) continue;
    const unsigned char fa = Fold(ca), fb = Fold(cb);
    if (fa != fb) return fa < fb ? -1 : 1;
  }
  return 0;
}

// Folded comparison of two whole byte strings; a string that ends first sorts first.
int CompareFolded(std::string_view a, std::string_view b) {
  if (const int c = CompareFolded(a.data(), b.data(), std::min(a.size(), b.size()))) return c;
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Compares the keys gestures + kNameSeparator + name byte by byte, without building them.
int CompareWholeKeys(const CSpell& a, const CSpell& b) {
  const std::string_view aParts[] = {a.gestures, kNameSeparator, a.name};
  const std::string_view bParts[] = {b.gestures, kNameSeparator, b.name};
  std::size_t ai = 0, bi = 0, ap = 0, bp = 0;
  for (;;) {
    while (ap < 3 && ai == aParts[ap].size()) ++ap, ai = 0;
    while (bp < 3 && bi == bParts[bp].size()) ++bp, bi = 0;
    if (ap == 3 || bp == 3) return (ap == 3 ? 0 : 1) - (bp == 3 ? 0 : 1);
    const unsigned char ca = Fold(static_cast<unsigned char>(aParts[ap][ai++]));
    const unsigned char cb = Fold(static_cast<unsigned char>(bParts[bp][bi++]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
}

int CompareKeys(const CSpell& a, const CSpell& b) {
  const std::size_t ga = a.gestures.size(), gb = b.gestures.size();
  if (const int c = CompareFolded(a.gestures.data(), b.gestures.data(), std::min(ga, gb))) return c;
  // Equal sequences leave the names to decide; where one sequence is a prefix of the other,
  // its separator meets the other's gestures, which the general walk handles.
  if (ga == gb) return CompareFolded(a.name, b.name);
  return CompareWholeKeys(a, b);
}

// The first 16 bytes of the folded key gestures + kNameSeparator + name, big-endian and padded
// with zero bytes: keys whose prefixes differ compare as their prefixes do.
using KeyPrefix = std::array<std::uint64_t, 2>;

KeyPrefix MakeKeyPrefix(const CSpell& spell) {
  KeyPrefix prefix{};
  int bytes = 0;
  for (const std::string_view part :
       {std::string_view(spell.gestures), kNameSeparator, std::string_view(spell.name)})
    for (std::size_t i = 0; i < part.size() && bytes < 16; ++i, ++bytes)
      prefix[bytes / 8] |= std::uint64_t{Fold(static_cast<unsigned char>(part[i]))}
                           << (8 * (7 - bytes % 8));
  return prefix;
}

}  // namespace

CSpell::CSpell(std::string gestures, std::string name)
    : gestures(std::move(gestures)), name(std::move(name)) {}

CSpell::CSpell(std::string gestures, std::string name, std::int32_t matched)
    : gestures(std::move(gestures)), name(std::move(name)), matched(matched) {}

std::int32_t CompareSpellKeys(const CSpell& a, const CSpell& b) { return CompareKeys(a, b); }

std::int32_t CSpell::CompareSpells(const CSpell& other) const {
  if (matched != other.matched) {
    const std::int64_t difference = std::int64_t{other.matched} - matched;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(difference, INT32_MIN, INT32_MAX));
  }
  return CompareKeys(*this, other);
}

void CSpellBook::AddSpell(CSpell spell) { pending_.push_back(std::move(spell)); }

void CSpellBook::Clear() {
  spells_.clear();
  pending_.clear();
}

const std::vector<CSpell>& CSpellBook::spells() const {
  SortSpells();
  return spells_;
}

void CSpellBook::SortSpells() const {
  if (pending_.empty()) return;
  // Sorting large books is dominated by walking the names on the heap; the first 16 folded
  // key bytes decide most comparisons without touching them.
  struct Entry {
    std::int32_t matched;
    KeyPrefix prefix;
    std::size_t index;
  };
  std::vector<Entry> entries;
  entries.reserve(pending_.size());
  for (std::size_t i = 0; i < pending_.size(); ++i)
    entries.push_back({pending_[i].matched, MakeKeyPrefix(pending_[i]), i});
  // Stable throughout: equal new spells keep their order of adding, and the merge puts
  // them after the equal spells that were there before, exactly where a stable re-sort
  // after each append would leave them.
  std::stable_sort(entries.begin(), entries.end(), [this](const Entry& a, const Entry& b) {
    if (a.matched != b.matched) return a.matched > b.matched;
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return SortsBefore(pending_[a.index], pending_[b.index]);
  });
  if (spells_.empty()) {
    // The usual case, a book just read: its spells are put in order where they stand, as a
    // large book's would not fit twice. Each cycle of the order is walked once.
    constexpr std::size_t kPlaced = SIZE_MAX;
    for (std::size_t start = 0; start < entries.size(); ++start) {
      if (entries[start].index == kPlaced) continue;
      CSpell held = std::move(pending_[start]);
      std::size_t to = start;
      for (std::size_t from = entries[to].index; from != start; from = entries[to].index) {
        pending_[to] = std::move(pending_[from]);
        entries[to].index = kPlaced;
        to = from;
      }
      pending_[to] = std::move(held);
      entries[to].index = kPlaced;
    }
    spells_.swap(pending_);
    return;
  }
  const auto middle = static_cast<std::ptrdiff_t>(spells_.size());
  spells_.reserve(spells_.size() + pending_.size());
  for (const Entry& entry : entries) spells_.push_back(std::move(pending_[entry.index]));
  pending_.clear();
  std::inplace_merge(spells_.begin(), spells_.begin() + middle, spells_.end(), SortsBefore);
}

std::int32_t CSpellBook::LongestSpell() const {
  std::size_t longest = 0;
  for (const auto* list : {&spells_, &pending_})
    for (const CSpell& spell : *list) longest = std::max(longest, spell.gestures.size());
  return static_cast<std::int32_t>(longest);
}

}  // namespace kr
