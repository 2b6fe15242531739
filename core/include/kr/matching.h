#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kr/spell.h"

namespace kr {

// The most characters of a history that the analysis reads: its last ones. Spells are matched
// at a history's end, and no duel lasts this many turns; a spell is thus matched against at
// most this many turns, however long the page that brought it.
inline constexpr std::size_t kHistoryLimit = 4096;

// The most spells a book may hold: every keystroke matches the whole book, and a real book
// holds some dozens. A battle page whose spell list is longer is refused.
inline constexpr std::size_t kMaxBookSpells = 1'000'000;

// The part of a raw history that the analysis reads: its last kHistoryLimit characters (as
// CountCharacters counts them), or all of it when it is no longer.
std::string_view AnalysedPart(std::string_view history);

// An entry of a match list: a spell of the book, by its index in the book's spells(), and the
// number of its leading gestures that the hand has made.
struct SpellMatch {
  std::uint32_t spell = 0;
  std::int32_t matched = 0;

  bool operator==(const SpellMatch&) const = default;
};

// One hand's finished spells or spells in progress, in CompareSpells order, with both hands'
// normalized histories (the parts that were analysed), from which its lines take their
// guesses. The entries refer to the book that was analysed, which must outlive the list.
struct CSpellMatchList {
  std::vector<SpellMatch> spells;
  std::string history;       // this hand
  std::string otherHistory;  // the other hand
};

// One hand's lists, and whether its raw history was longer than the analysis reads.
struct HandAnalysis {
  CSpellMatchList finished;  // no entries unless asked for
  CSpellMatchList next;
  bool cut = false;  // only the history's last kHistoryLimit characters were read
};

struct HistoryAnalysis {
  HandAnalysis left;
  HandAnalysis right;
};

// The runs of a book's spells: the spells that stand one after the other with the same
// gestures (a page's repeated entries, spells alike but for their names), which every
// analysis matches alike. ends[r] is one past the last spell of run r.
struct SpellRuns {
  std::vector<std::uint32_t> ends;
};

// The runs of `book` as it is now.
SpellRuns FindSpellRuns(const CSpellBook& book);

// The one analysis: both hands against `book`, each history read from its analysed part and
// normalized once, each spell visited once per hand; the finished spells only when asked for.
// With the book's runs, a run is matched once for all its spells: a book that is analysed
// again and again, at every key, keeps them.
HistoryAnalysis AnalyzeHistories(const CSpellBook& book, std::string_view left,
                                 std::string_view right, bool withFinished,
                                 const SpellRuns* runs = nullptr);

// One list of AnalyzeHistories, for the hand whose raw history is `history`: the spells whose
// whole sequence ends on its last turn.
CSpellMatchList FindFinishedSpells(const CSpellBook& book, std::string_view history,
                                   std::string_view otherHistory);

// The same for the spells whose first L gestures (0 < L < length) are its last L turns, at
// the greatest such L.
CSpellMatchList FindSpellsInProgress(const CSpellBook& book, std::string_view history,
                                     std::string_view otherHistory);

}  // namespace kr
