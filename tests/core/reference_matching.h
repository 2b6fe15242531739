#pragma once

// The matching as it was first written: every spell retested from its start for every
// prefix length. Slow (length x length for one long spell), but plainly right: the fast
// matching must give exactly its lists, in its order.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "kr/gestures.h"
#include "kr/matching.h"
#include "kr/spell.h"

namespace kr::reference {

inline bool IsLowerAscii(char c) { return c >= 'a' && c <= 'z'; }

// Whether gesture g is made in the turn at index pH of this hand's history H and pO of
// the other hand's history O (pO < 0: O does not reach back that far).
inline bool GestureMade(char g, const std::string& H, std::ptrdiff_t pH, const std::string& O,
                        std::ptrdiff_t pO) {
  if (IsLowerAscii(g)) {
    g = static_cast<char>(g - 32);
    if (pO < 0) return false;
    if (O[pO] != g && O[pO] != '?') return false;
  }
  const char here = H[pH];
  if (here != g && here != '?') return false;
  // This hand's "?" is no "P" while the other hand shows "P" in that turn.
  if (g == 'P' && here == '?' && pO >= 0 && O[pO] == 'P') return false;
  return true;
}

// Whether the first `length` gestures of `gestures` stand on the last `length` turns.
inline bool PrefixMade(const std::string& gestures, std::size_t length, const std::string& H,
                       const std::string& O) {
  const auto h = static_cast<std::ptrdiff_t>(H.size());
  const auto o = static_cast<std::ptrdiff_t>(O.size());
  const auto L = static_cast<std::ptrdiff_t>(length);
  for (std::ptrdiff_t k = 0; k < L; ++k)
    if (!GestureMade(gestures[k], H, h - L + k, O, o - L + k)) return false;
  return true;
}

inline CSpellMatchList FindFinishedSpells(const CSpellBook& book, std::string_view history,
                                          std::string_view otherHistory) {
  CSpellMatchList list(book.count(), NormalizeGestures(history), NormalizeGestures(otherHistory));
  const std::string& H = list.history;
  const std::string& O = list.otherHistory;
  for (const CSpell& spell : book.spells()) {
    const std::size_t s = spell.gestures.size();
    if (H.size() < s || !PrefixMade(spell.gestures, s, H, O)) continue;
    list.spells.emplace_back(spell.gestures, spell.name, static_cast<std::int32_t>(s));
  }
  list.SortSpells();
  return list;
}

inline CSpellMatchList FindSpellsInProgress(const CSpellBook& book, std::string_view history,
                                            std::string_view otherHistory) {
  CSpellMatchList list(book.count(), NormalizeGestures(history), NormalizeGestures(otherHistory));
  const std::string& H = list.history;
  const std::string& O = list.otherHistory;
  const std::vector<CSpell>& spells = book.spells();
  std::vector<bool> found(spells.size(), false);
  for (auto L = static_cast<std::size_t>(book.LongestSpell()); L > 0; --L) {
    if (H.size() < L) continue;
    for (std::size_t k = 0; k < spells.size(); ++k) {
      const CSpell& spell = spells[k];
      if (found[k] || spell.gestures.size() <= L) continue;
      if (!PrefixMade(spell.gestures, L, H, O)) continue;
      found[k] = true;
      list.spells.emplace_back(spell.gestures, spell.name, static_cast<std::int32_t>(L));
    }
  }
  list.SortSpells();
  return list;
}

}  // namespace kr::reference
