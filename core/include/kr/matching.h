#pragma once

#include <cstddef>
#include <cstdint>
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

// A book spell with the number of its leading gestures already made. It refers to the book's
// spell, so it is valid as long as the book is.
struct SpellMatch {
  const CSpell* spell = nullptr;
  std::int32_t matched = 0;
};

// One hand's lists in CompareSpells order, with both histories normalized.
struct HandMatches {
  std::string history;               // this hand, normalized
  std::string otherHistory;          // the other hand, normalized
  std::vector<SpellMatch> finished;  // empty unless asked for
  std::vector<SpellMatch> next;
};

struct HistoryAnalysis {
  HandMatches left;
  HandMatches right;
};

// Both hands against `book`, the way a refresh needs them: each history normalized once and
// each spell visited once per hand. The finished lists are computed only when asked for.
HistoryAnalysis AnalyzeHistories(const CSpellBook& book, std::string_view left,
                                 std::string_view right, bool withFinished);

// Spells whose whole sequence ends on the last turn of `history`.
CSpellMatchList FindFinishedSpells(const CSpellBook& book, std::string_view history,
                                   std::string_view otherHistory);

// Spells whose first L gestures (0 < L < length) are the last L turns, at the greatest L.
CSpellMatchList FindSpellsInProgress(const CSpellBook& book, std::string_view history,
                                     std::string_view otherHistory);

}  // namespace kr
