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

// "3 WFP Name; ..." with every field that a list carries.
inline std::string Describe(const std::vector<CSpell>& spells) {
  std::string out;
  for (const CSpell& spell : spells)
    out += std::to_string(spell.matched) + " " + spell.gestures + " " + spell.name + "; ";
  return out;
}

inline std::string Describe(const std::vector<SpellMatch>& matches) {
  std::string out;
  for (const SpellMatch& match : matches)
    out += std::to_string(match.matched) + " " + match.spell->gestures + " " + match.spell->name +
           "; ";
  return out;
}

// Empty when AnalyzeHistories (with and without finished spells) and both find operations
// give exactly the reference's lists for both hands, matches that refer to the book's own
// spells, and lists that their own sort leaves as they are; otherwise what differs first.
inline std::string DifferenceFromReference(const CSpellBook& book, std::string_view left,
                                           std::string_view right) {
  const HistoryAnalysis both = AnalyzeHistories(book, left, right, true);
  const HistoryAnalysis nextOnly = AnalyzeHistories(book, left, right, false);
  const std::vector<CSpell>& spells = book.spells();
  const auto inBook = [&](const std::vector<SpellMatch>& matches) {
    for (const SpellMatch& m : matches)
      if (m.spell < spells.data() || m.spell >= spells.data() + spells.size()) return false;
    return true;
  };
  const struct {
    std::string_view name, hand, other;
    const HandMatches& matches;
    const HandMatches& nextOnly;
  } hands[] = {{"left", left, right, both.left, nextOnly.left},
               {"right", right, left, both.right, nextOnly.right}};
  for (const auto& h : hands) {
    const CSpellMatchList finished = reference::FindFinishedSpells(book, h.hand, h.other);
    const CSpellMatchList next = reference::FindSpellsInProgress(book, h.hand, h.other);
    const CSpellMatchList fastFinished = kr::FindFinishedSpells(book, h.hand, h.other);
    const CSpellMatchList fastNext = kr::FindSpellsInProgress(book, h.hand, h.other);
    const struct {
      const char* what;
      std::string got, expected;
    } lists[] = {
        {"FindFinishedSpells", Describe(fastFinished.spells), Describe(finished.spells)},
        {"FindSpellsInProgress", Describe(fastNext.spells), Describe(next.spells)},
        {"finished", Describe(h.matches.finished), Describe(finished.spells)},
        {"next", Describe(h.matches.next), Describe(next.spells)},
        {"next without finished", Describe(h.nextOnly.next), Describe(next.spells)},
        {"finished when not asked for", Describe(h.nextOnly.finished), ""},
        {"history", h.matches.history, next.history},
        {"other history", h.matches.otherHistory, next.otherHistory},
        {"list history", fastNext.history + " / " + fastNext.otherHistory,
         next.history + " / " + next.otherHistory},
        {"list count", std::to_string(fastNext.count), std::to_string(next.count)},
        {"in the book", inBook(h.matches.finished) && inBook(h.matches.next) ? "yes" : "no", "yes"},
    };
    for (const auto& l : lists)
      if (l.got != l.expected)
        return std::string(h.name) + " hand, " + l.what + ": '" + l.got + "', expected '" +
               l.expected + "'";
    for (const CSpellMatchList* list : {&fastFinished, &fastNext}) {
      CSpellMatchList resorted = *list;
      resorted.SortSpells();
      if (Describe(resorted.spells) != Describe(list->spells))
        return std::string(h.name) +
               " hand: a list out of its own order: " + Describe(list->spells);
    }
  }
  return "";
}

}  // namespace kr::reference
