#include "kr/spell.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

namespace kr {
namespace {

unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// Compares gestures + " - " + name of both spells without building the two keys.
int CompareKeys(const CSpell& a, const CSpell& b) {
  static constexpr std::string_view kSeparator = " - ";
  const std::string_view aParts[] = {a.gestures, kSeparator, a.name};
  const std::string_view bParts[] = {b.gestures, kSeparator, b.name};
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

}  // namespace

CSpell::CSpell(std::string gestures, std::string name)
    : gestures(std::move(gestures)), name(std::move(name)) {}

CSpell::CSpell(std::string gestures, std::string name, std::int32_t matched)
    : gestures(std::move(gestures)), name(std::move(name)), matched(matched) {}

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
  // Stable throughout: equal new spells keep their order of adding, and the merge puts
  // them after the equal spells that were there before, exactly where a stable re-sort
  // after each append would leave them.
  std::stable_sort(pending_.begin(), pending_.end(), SortsBefore);
  const auto middle = static_cast<std::ptrdiff_t>(spells_.size());
  spells_.insert(spells_.end(), std::make_move_iterator(pending_.begin()),
                 std::make_move_iterator(pending_.end()));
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
