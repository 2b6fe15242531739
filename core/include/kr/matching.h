#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "kr/spell.h"

namespace kr {

// The spells one hand has finished or begun, with both normalized histories.
struct CSpellMatchList {
  std::size_t count = 0;       // number of spells in the book matched against
  std::vector<CSpell> spells;  // the matches, in list order
  std::string history;         // this hand, normalized
  std::string otherHistory;    // the other hand, normalized

  CSpellMatchList(std::size_t count, std::string history, std::string otherHistory);

  // Stable sort of the entries by CompareSpells.
  void SortSpells();
};

// Spells whose whole sequence ends on the last turn of `history`.
CSpellMatchList FindFinishedSpells(const CSpellBook& book, std::string_view history,
                                   std::string_view otherHistory);

// Spells whose first L gestures (0 < L < length) are the last L turns, at the greatest L.
CSpellMatchList FindSpellsInProgress(const CSpellBook& book, std::string_view history,
                                     std::string_view otherHistory);

}  // namespace kr
