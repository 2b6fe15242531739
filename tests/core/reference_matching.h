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

// Whether `gesture` is made in the turn at index `at` of this hand's history and `otherAt`
// of the other hand's (otherAt < 0: the other history does not reach back that far).
inline bool GestureMade(char gesture, const std::string& history, std::ptrdiff_t at,
                        const std::string& otherHistory, std::ptrdiff_t otherAt) {
  if (IsLowerAscii(gesture)) {
    gesture = static_cast<char>(gesture - 32);
    if (otherAt < 0) return false;
    if (otherHistory[otherAt] != gesture && otherHistory[otherAt] != '?') return false;
  }
  const char shown = history[at];
  if (shown != gesture && shown != '?') return false;
  // This hand's "?" is no "P" while the other hand shows "P" in that turn.
  if (gesture == 'P' && shown == '?' && otherAt >= 0 && otherHistory[otherAt] == 'P') return false;
  return true;
}

// Whether the first `length` gestures of `gestures` stand on the last `length` turns.
inline bool PrefixMade(std::string_view gestures, std::size_t length, const std::string& history,
                       const std::string& otherHistory) {
  const auto turns = static_cast<std::ptrdiff_t>(history.size());
  const auto otherTurns = static_cast<std::ptrdiff_t>(otherHistory.size());
  const auto prefix = static_cast<std::ptrdiff_t>(length);
  for (std::ptrdiff_t k = 0; k < prefix; ++k)
    if (!GestureMade(gestures[k], history, turns - prefix + k, otherHistory,
                     otherTurns - prefix + k))
      return false;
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
  for (const SpellView spell : book.spells()) {
    const std::size_t length = spell.gestures().size();
    if (list.history.size() < length ||
        !PrefixMade(spell.gestures(), length, list.history, list.otherHistory))
      continue;
    list.spells.emplace_back(spell.gestures(), spell.name(), static_cast<std::int32_t>(length));
  }
  Sort(list);
  return list;
}

inline List FindSpellsInProgress(const CSpellBook& book, std::string_view history,
                                 std::string_view otherHistory) {
  List list{{}, Analysed(history), Analysed(otherHistory)};
  const CSpellBook::Spells spells = book.spells();
  std::vector<bool> found(spells.size(), false);
  // The greatest prefix length first: each spell is listed at the first that stands.
  for (auto length = static_cast<std::size_t>(book.LongestSpell()); length > 0; --length) {
    if (list.history.size() < length) continue;
    for (std::size_t k = 0; k < spells.size(); ++k) {
      const SpellView spell = spells[k];
      if (found[k] || spell.gestures().size() <= length) continue;
      if (!PrefixMade(spell.gestures(), length, list.history, list.otherHistory)) continue;
      found[k] = true;
      list.spells.emplace_back(spell.gestures(), spell.name(), static_cast<std::int32_t>(length));
    }
  }
  Sort(list);
  return list;
}

// "3 WFP Name; ..." with every field that a list carries.
inline std::string Describe(const std::vector<CSpell>& spells) {
  std::string out;
  for (const CSpell& spell : spells)
    out.append(std::to_string(spell.matched))
        .append(" ")
        .append(spell.gestures())
        .append(" ")
        .append(spell.name())
        .append("; ");
  return out;
}

// The entries of a list as copies of their spells; an entry outside the book gives none.
inline std::vector<CSpell> Copies(const CSpellBook& book, const CSpellMatchList& list) {
  std::vector<CSpell> copies;
  for (const SpellMatch& match : list.spells)
    if (match.spell < book.count()) {
      const SpellView spell = book.spells()[match.spell];
      copies.emplace_back(spell.gestures(), spell.name(), match.matched);
    }
  return copies;
}

inline std::string Describe(const CSpellBook& book, const CSpellMatchList& list) {
  return Describe(Copies(book, list));
}

// Empty when AnalyzeHistories (with and without finished spells, and by the book's runs) and
// both find operations give exactly the reference's lists for both hands, with entries that
// are spells of the book, in CompareSpells order; otherwise what differs first.
inline std::string DifferenceFromReference(const CSpellBook& book, std::string_view left,
                                           std::string_view right) {
  const HistoryAnalysis both = AnalyzeHistories(book, left, right, true);
  const HistoryAnalysis nextOnly = AnalyzeHistories(book, left, right, false);
  const SpellRuns runs = FindSpellRuns(book);
  const HistoryAnalysis byRuns = AnalyzeHistories(book, left, right, true, &runs);
  const auto inBook = [&](const CSpellMatchList& list) {
    return std::all_of(list.spells.begin(), list.spells.end(),
                       [&](const SpellMatch& match) { return match.spell < book.count(); });
  };
  const struct {
    std::string_view name, hand, other;
    const HandAnalysis& lists;
    const HandAnalysis& nextOnly;
    const HandAnalysis& byRuns;
  } hands[] = {{"left", left, right, both.left, nextOnly.left, byRuns.left},
               {"right", right, left, both.right, nextOnly.right, byRuns.right}};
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
        {"finished by the book's runs", Describe(book, h.byRuns.finished),
         Describe(finished.spells)},
        {"next by the book's runs", Describe(book, h.byRuns.next), Describe(next.spells)},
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
                 inBook(fastNext) && inBook(h.byRuns.finished) && inBook(h.byRuns.next)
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
