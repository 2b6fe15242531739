#include "kr/matching.h"

#include <algorithm>
#include <utility>

#include "kr/gestures.h"

namespace kr {
namespace {

bool IsLowerAscii(char c) { return c >= 'a' && c <= 'z'; }

// Whether gesture g is made in the turn at index pH of this hand's history H and pO of
// the other hand's history O (pO < 0: O does not reach back that far).
bool GestureMade(char g, const std::string& H, std::ptrdiff_t pH, const std::string& O,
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
bool PrefixMade(const std::string& gestures, std::size_t length, const std::string& H,
                const std::string& O) {
  const auto h = static_cast<std::ptrdiff_t>(H.size());
  const auto o = static_cast<std::ptrdiff_t>(O.size());
  const auto L = static_cast<std::ptrdiff_t>(length);
  for (std::ptrdiff_t k = 0; k < L; ++k)
    if (!GestureMade(gestures[k], H, h - L + k, O, o - L + k)) return false;
  return true;
}

// Stable by `matched`, greatest first. The book is in CompareSpells order and every match is
// visited in book order, so this is the CompareSpells order of the matches.
void SortByMatched(std::vector<SpellMatch>& matches) {
  std::stable_sort(matches.begin(), matches.end(),
                   [](const SpellMatch& a, const SpellMatch& b) { return a.matched > b.matched; });
}

HandMatches AnalyzeHand(const CSpellBook& book, std::string history, std::string otherHistory,
                        bool withFinished) {
  HandMatches hand{std::move(history), std::move(otherHistory), {}, {}};
  const std::string& H = hand.history;
  const std::string& O = hand.otherHistory;
  for (const CSpell& spell : book.spells()) {
    const std::size_t s = spell.gestures.size();
    if (withFinished && H.size() >= s && PrefixMade(spell.gestures, s, H, O))
      hand.finished.push_back({&spell, static_cast<std::int32_t>(s)});
    for (std::size_t L = std::min(H.size(), s == 0 ? 0 : s - 1); L > 0; --L) {
      if (!PrefixMade(spell.gestures, L, H, O)) continue;
      hand.next.push_back({&spell, static_cast<std::int32_t>(L)});
      break;
    }
  }
  SortByMatched(hand.finished);
  SortByMatched(hand.next);
  return hand;
}

}  // namespace

HistoryAnalysis AnalyzeHistories(const CSpellBook& book, std::string_view left,
                                 std::string_view right, bool withFinished) {
  std::string leftNormal = NormalizeGestures(left);
  std::string rightNormal = NormalizeGestures(right);
  HistoryAnalysis analysis;
  analysis.left = AnalyzeHand(book, leftNormal, rightNormal, withFinished);
  analysis.right = AnalyzeHand(book, std::move(rightNormal), std::move(leftNormal), withFinished);
  return analysis;
}

CSpellMatchList::CSpellMatchList(std::size_t count, std::string history, std::string otherHistory)
    : count(count), history(std::move(history)), otherHistory(std::move(otherHistory)) {}

void CSpellMatchList::SortSpells() { std::stable_sort(spells.begin(), spells.end(), SortsBefore); }

CSpellMatchList FindFinishedSpells(const CSpellBook& book, std::string_view history,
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

CSpellMatchList FindSpellsInProgress(const CSpellBook& book, std::string_view history,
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

}  // namespace kr
