#pragma once

// The matching as it was first written: every spell retested from its start for every
// prefix length, on the last kHistoryLimit characters of each history found by reading it
// from its start. Slow (length x length for one long spell), but plainly right: the fast
// matching must give exactly its lists, in its order.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "kr/characters.h"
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

// The last `limit` characters of `text`, its characters found from its first byte on.
inline std::string_view LastCharacters(std::string_view text, std::size_t limit) {
  std::vector<std::size_t> starts;
  for (std::size_t pos = 0; pos < text.size(); pos += NextCharacter(text, pos).length)
    starts.push_back(pos);
  if (starts.size() <= limit) return text;
  return text.substr(starts[starts.size() - limit]);
}

inline std::string Analysed(std::string_view history) {
  return NormalizeGestures(LastCharacters(history, kHistoryLimit));
}

// A list as first written: copies of the book's spells, each with its count.
struct List {
  std::vector<CSpell> spells;
  std::string history;
  std::string otherHistory;
};

inline void Sort(List& list) {
  std::stable_sort(list.spells.begin(), list.spells.end(), SortsBefore);
}

inline List FindFinishedSpells(const CSpellBook& book, std::string_view history,
                               std::string_view otherHistory) {
  List list{{}, Analysed(history), Analysed(otherHistory)};
  const std::string& H = list.history;
  const std::string& O = list.otherHistory;
  for (const CSpell& spell : book.spells()) {
    const std::size_t s = spell.gestures.size();
    if (H.size() < s || !PrefixMade(spell.gestures, s, H, O)) continue;
    list.spells.emplace_back(spell.gestures, spell.name, static_cast<std::int32_t>(s));
  }
  Sort(list);
  return list;
}

inline List FindSpellsInProgress(const CSpellBook& book, std::string_view history,
                                 std::string_view otherHistory) {
  List list{{}, Analysed(history), Analysed(otherHistory)};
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
  Sort(list);
  return list;
}

// "3 WFP Name; ..." with every field that a list carries.
inline std::string Describe(const std::vector<CSpell>& spells) {
  std::string out;
  for (const CSpell& spell : spells)
    out += std::to_string(spell.matched) + " " + spell.gestures + " " + spell.name + "; ";
  return out;
}

// The entries of a list as copies of their spells; an entry outside the book gives none.
inline std::vector<CSpell> Copies(const CSpellBook& book, const CSpellMatchList& list) {
  std::vector<CSpell> copies;
  for (const SpellMatch& m : list.spells)
    if (m.spell < book.count())
      copies.emplace_back(book.spells()[m.spell].gestures, book.spells()[m.spell].name, m.matched);
  return copies;
}

inline std::string Describe(const CSpellBook& book, const CSpellMatchList& list) {
  return Describe(Copies(book, list));
}

// Empty when AnalyzeHistories (with and without finished spells) and both find operations
// give exactly the reference's lists for both hands, with entries that are spells of the book,
// in the order that the rule gives them; otherwise what differs first.
inline std::string DifferenceFromReference(const CSpellBook& book, std::string_view left,
                                           std::string_view right) {
  const HistoryAnalysis both = AnalyzeHistories(book, left, right, true);
  const HistoryAnalysis nextOnly = AnalyzeHistories(book, left, right, false);
  const auto inBook = [&](const CSpellMatchList& list) {
    return std::all_of(list.spells.begin(), list.spells.end(),
                       [&](const SpellMatch& m) { return m.spell < book.count(); });
  };
  const struct {
    std::string_view name, hand, other;
    const HandAnalysis& lists;
    const HandAnalysis& nextOnly;
  } hands[] = {{"left", left, right, both.left, nextOnly.left},
               {"right", right, left, both.right, nextOnly.right}};
  for (const auto& h : hands) {
    const List finished = reference::FindFinishedSpells(book, h.hand, h.other);
    const List next = reference::FindSpellsInProgress(book, h.hand, h.other);
    const CSpellMatchList fastFinished = kr::FindFinishedSpells(book, h.hand, h.other);
    const CSpellMatchList fastNext = kr::FindSpellsInProgress(book, h.hand, h.other);
    const std::string_view part = LastCharacters(h.hand, kHistoryLimit);
    const struct {
      const char* what;
      std::string got, expected;
    } lists[] = {
        {"FindFinishedSpells", Describe(book, fastFinished), Describe(finished.spells)},
        {"FindSpellsInProgress", Describe(book, fastNext), Describe(next.spells)},
        {"finished", Describe(book, h.lists.finished), Describe(finished.spells)},
        {"next", Describe(book, h.lists.next), Describe(next.spells)},
        {"next without finished", Describe(book, h.nextOnly.next), Describe(next.spells)},
        {"finished when not asked for", Describe(book, h.nextOnly.finished), ""},
        {"histories", h.lists.next.history + " / " + h.lists.next.otherHistory,
         next.history + " / " + next.otherHistory},
        {"finished histories", h.lists.finished.history + " / " + h.lists.finished.otherHistory,
         next.history + " / " + next.otherHistory},
        {"list histories", fastNext.history + " / " + fastNext.otherHistory,
         next.history + " / " + next.otherHistory},
        {"cut", h.lists.cut ? "yes" : "no", part.size() < h.hand.size() ? "yes" : "no"},
        {"in the book",
         inBook(h.lists.finished) && inBook(h.lists.next) && inBook(fastFinished) &&
                 inBook(fastNext)
             ? "yes"
             : "no",
         "yes"},
    };
    for (const auto& l : lists)
      if (l.got != l.expected)
        return std::string(h.name) + " hand, " + l.what + ": '" + l.got + "', expected '" +
               l.expected + "'";
  }
  return "";
}

}  // namespace kr::reference
