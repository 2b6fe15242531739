#pragma once

// Checks of an analysis that hold for every input: against the reference matching, and on
// each list and line of its own.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "kr/matching.h"
#include "kr/rendering.h"
#include "reference_matching.h"

namespace kr::fuzz {

// What the reference spends at most: every prefix length of every spell, retested.
inline std::size_t ReferenceCost(const CSpellBook& book, std::size_t turns) {
  std::size_t cost = 0;
  for (const CSpell& spell : book.spells()) {
    const std::size_t reach = std::min(spell.gestures.size(), turns);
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
inline void CheckList(const CSpellBook& book, const HandMatches& hand,
                      const std::vector<SpellMatch>& list, bool finished) {
  const std::vector<CSpell>& spells = book.spells();
  std::vector<bool> seen(spells.size(), false);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const SpellMatch& m = list[i];
    KR_FUZZ_CHECK(m.spell >= spells.data() && m.spell < spells.data() + spells.size());
    const auto index = static_cast<std::size_t>(m.spell - spells.data());
    KR_FUZZ_CHECK(!seen[index]);
    seen[index] = true;
    const auto s = static_cast<std::int32_t>(m.spell->gestures.size());
    if (finished) {
      KR_FUZZ_CHECK(m.matched == s);
    } else {
      KR_FUZZ_CHECK(m.matched >= 1 && m.matched < s);
      KR_FUZZ_CHECK(static_cast<std::size_t>(m.matched) <= hand.history.size());
    }
    KR_FUZZ_CHECK(reference::PrefixMade(m.spell->gestures, static_cast<std::size_t>(m.matched),
                                        hand.history, hand.otherHistory));
    if (i > 0) {
      const CSpell a(list[i - 1].spell->gestures, list[i - 1].spell->name, list[i - 1].matched);
      const CSpell b(m.spell->gestures, m.spell->name, m.matched);
      KR_FUZZ_CHECK(a.CompareSpells(b) <= 0);
    }
  }
}

// One rendered line: its text, and a style per character where the guess rule says.
inline void CheckLine(const SpellMatch& m, const HandMatches& hand) {
  const RenderedLine line = RenderMatchLine(m, hand.history, hand.otherHistory);
  const std::string& g = m.spell->gestures;
  const auto made = static_cast<std::size_t>(m.matched);
  const std::string count = std::to_string(m.matched) + ": ";
  KR_FUZZ_CHECK(line.Text() ==
                count + g.substr(0, made) + " " + g.substr(made) + " - " + m.spell->name + "\n");
  const std::string mask = StyleMask(line);
  KR_FUZZ_CHECK(mask.size() == line.Text().size());
  const std::size_t h = hand.history.size(), o = hand.otherHistory.size();
  for (std::size_t j = 0; j < mask.size(); ++j) {
    if (j < count.size() || j >= count.size() + made) {
      KR_FUZZ_CHECK(mask[j] == '.');
      continue;
    }
    const std::size_t k = j - count.size();
    const bool lower = g[k] >= 'a' && g[k] <= 'z';
    const bool guess = hand.history[h - made + k] == '?' ||
                       (lower && (o + k < made || hand.otherHistory[o - made + k] == '?'));
    KR_FUZZ_CHECK(mask[j] == (guess ? 'g' : 'b'));
  }
}

// The lists of both hands and their lines, each on its own.
inline void CheckAnalysis(const CSpellBook& book, const HistoryAnalysis& analysis) {
  for (const HandMatches* hand : {&analysis.left, &analysis.right}) {
    CheckList(book, *hand, hand->finished, true);
    CheckList(book, *hand, hand->next, false);
    for (const auto* list : {&hand->finished, &hand->next})
      for (const SpellMatch& m : *list) CheckLine(m, *hand);
  }
}

}  // namespace kr::fuzz
