#pragma once

// Checks of an analysis that hold for every input: against the reference matching, and on
// each list and line of its own.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "kr/characters.h"
#include "kr/matching.h"
#include "kr/rendering.h"
#include "reference_matching.h"

namespace kr::fuzz {

// What the reference spends at most: every prefix length of every spell, retested.
inline std::size_t ReferenceCost(const CSpellBook& book, std::size_t turns) {
  std::size_t cost = 0;
  for (const SpellView spell : book.spells()) {
    const std::size_t reach = std::min(spell.gestures().size(), turns);
    cost += reach * reach + 1;
  }
  return cost;
}

// Both hands' lists, by every entry point, exactly as the reference gives them.
inline void CheckAgainstReference(const CSpellBook& book, std::string_view left,
                                  std::string_view right) {
  const std::string difference = reference::DifferenceFromReference(book, left, right);
  if (!difference.empty()) Broken(difference.c_str(), __FILE__, __LINE__);
}

// One list: every entry a book spell, listed once, with a count that its turns bear out, in
// CompareSpells order.
inline void CheckList(const CSpellBook& book, const CSpellMatchList& list, bool finished) {
  const CSpellBook::Spells spells = book.spells();
  std::vector<bool> seen(spells.size(), false);
  KR_FUZZ_CHECK(list.history.size() <= kHistoryLimit && list.otherHistory.size() <= kHistoryLimit);
  for (std::size_t i = 0; i < list.spells.size(); ++i) {
    const SpellMatch& match = list.spells[i];
    KR_FUZZ_CHECK(match.spell < spells.size());
    KR_FUZZ_CHECK(!seen[match.spell]);
    seen[match.spell] = true;
    const SpellView spell = spells[match.spell];
    const auto length = static_cast<std::int32_t>(spell.gestures().size());
    if (finished) {
      KR_FUZZ_CHECK(match.matched == length);
    } else {
      KR_FUZZ_CHECK(match.matched >= 1 && match.matched < length);
      KR_FUZZ_CHECK(static_cast<std::size_t>(match.matched) <= list.history.size());
    }
    KR_FUZZ_CHECK(reference::PrefixMade(spell.gestures(), static_cast<std::size_t>(match.matched),
                                        list.history, list.otherHistory));
    if (i > 0) {
      const SpellMatch& before = list.spells[i - 1];
      SpellView a = spells[before.spell], b = spell;
      a.matched = before.matched;
      b.matched = match.matched;
      KR_FUZZ_CHECK(a.CompareSpells(b) <= 0);
    }
  }
}

// One rendered line: its text, its length, and a style per character: bold for each made
// gesture, guessed where it rests on a "?" of this hand, or (two-handed) of the other hand or
// before the other history begins.
inline void CheckLine(SpellView spell, const SpellMatch& match, const CSpellMatchList& list) {
  const MatchLine line(spell, match.matched, list.history, list.otherHistory);
  const std::string gestures(spell.gestures());
  const auto made = static_cast<std::size_t>(match.matched);
  const std::string count = std::to_string(match.matched) + ": ";
  const std::string text = count + gestures.substr(0, made) + " " + gestures.substr(made) +
                           std::string(kNameSeparator) + std::string(spell.name()) + "\n";
  KR_FUZZ_CHECK(line.Text() == text);
  KR_FUZZ_CHECK(line.Length() == CountCharacters(text) - 1);
  KR_FUZZ_CHECK(MatchLine::Length(spell, match.matched) == line.Length());
  const std::string mask = line.StyleMask();
  KR_FUZZ_CHECK(mask.size() == text.size());
  const std::size_t turns = list.history.size(), otherTurns = list.otherHistory.size();
  for (std::size_t j = 0; j < mask.size(); ++j) {
    if (j < count.size() || j >= count.size() + made) {
      KR_FUZZ_CHECK(mask[j] == '.');
      continue;
    }
    const std::size_t k = j - count.size();
    const bool lower = gestures[k] >= 'a' && gestures[k] <= 'z';
    const bool guess =
        list.history[turns - made + k] == '?' ||
        (lower && (otherTurns + k < made || list.otherHistory[otherTurns - made + k] == '?'));
    KR_FUZZ_CHECK(mask[j] == (guess ? 'g' : 'b'));
  }
}

// The lists of both hands and their lines, each on its own.
inline void CheckAnalysis(const CSpellBook& book, const HistoryAnalysis& analysis) {
  for (const HandAnalysis* hand : {&analysis.left, &analysis.right}) {
    CheckList(book, hand->finished, true);
    CheckList(book, hand->next, false);
    for (const CSpellMatchList* list : {&hand->finished, &hand->next})
      for (const SpellMatch& match : list->spells)
        CheckLine(book.spells()[match.spell], match, *list);
  }
}

}  // namespace kr::fuzz
