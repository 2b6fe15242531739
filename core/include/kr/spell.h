#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kr {

// Between a spell's gestures and its name wherever the two stand together: in the key that
// orders spells, in the lines of the lists and in the book's listing.
inline constexpr std::string_view kNameSeparator = " - ";

// One spell: its gesture sequence (upper case = one hand, lower case = both hands),
// its display name, and how many of its leading gestures a history already shows.
struct CSpell {
  std::string gestures;
  std::string name;
  std::int32_t matched = 0;

  CSpell(std::string gestures, std::string name);
  CSpell(std::string gestures, std::string name, std::int32_t matched);

  // Positive when this spell sorts after `other`, 0 when the two sort alike, negative
  // otherwise: more `matched` first, then gestures + kNameSeparator + name with A-Z folded.
  std::int32_t CompareSpells(const CSpell& other) const;
};

// The order's second step alone: gestures + kNameSeparator + name with A-Z folded; <0, 0 or
// >0.
std::int32_t CompareSpellKeys(const CSpell& a, const CSpell& b);

// True when `a` must stand before `b` in every spell list.
inline bool SortsBefore(const CSpell& a, const CSpell& b) { return a.CompareSpells(b) < 0; }

// A named list of spells, always in CompareSpells order; spells that compare equal keep
// the order in which they were added.
class CSpellBook {
 public:
  std::string name;

  CSpellBook() = default;
  CSpellBook(const CSpellBook&) = delete;
  CSpellBook& operator=(const CSpellBook&) = delete;
  CSpellBook(CSpellBook&&) = default;
  CSpellBook& operator=(CSpellBook&&) = default;

  // Takes the spell and keeps the book in order.
  void AddSpell(CSpell spell);
  // Removes every spell; the name stays.
  void Clear();
  // Greatest gesture count over the book's spells; 0 for an empty book.
  std::int32_t LongestSpell() const;

  const std::vector<CSpell>& spells() const;
  std::size_t count() const { return spells_.size() + pending_.size(); }

 private:
  // Appends wait in `pending_` and are merged in on the next read, so that building a
  // large book costs O(n log n) in all, whatever order the spells arrive in.
  void SortSpells() const;

  mutable std::vector<CSpell> spells_;
  mutable std::vector<CSpell> pending_;
};

}  // namespace kr
