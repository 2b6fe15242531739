/*
 * Builds battle page texts and spell lists for the benchmarks, as a page head, one "gestures name"
 * line per spell, then a tail with both histories. The random builders each draw from a generator
 * with a fixed seed, and take its raw numbers modulo the table size instead of using a library
 * distribution, so equal arguments give the same text on every run and platform. UnseenTurnsPage
 * formats what RealisticSpells generates; the other builders write their lines directly.
 */
#include "bench_pages.h"

#include <iterator>
#include <random>
#include <utility>

#include "kr/builtin_books.h"

namespace kr::bench {
namespace {

// The page text around the spell list, as the game prints it.
constexpr const char* kPageHead =
    "Kestrel Rock - Duel 812, turn 7\r\n"
    "Wizard Ashfell versus Sorceress Quillon\r\n"
    "Ashfell: 15 hit points. Quillon: 12 hit points, shielded.\r\n"
    "Turn 6: Ashfell casts Magic Missile at Quillon. Quillon casts Shield on herself.\r\n"
    "Spellbook for Game 812:\r\n"
    "\r\n";
constexpr const char* kPageTail =
    "Gestures\r\n"
    "Left: W F P S D\r\n"
    "Right: - > P ? P\r\n"
    "Orders for turn 7: choose one gesture with each hand.\r\n"
    "Chat: good luck\r\n";

}  // namespace

std::string RealisticPage() {
  std::string page = kPageHead;
  const auto book = CreateBuiltInBook(BuiltInBook::Standard);
  for (const SpellView spell : book->spells())
    page.append(spell.gestures()).append(" ").append(spell.name()).append("\r\n");
  page += kPageTail;
  return page;
}

std::string BigPage(std::size_t bytes) {
  static constexpr char kLetters[] = "DFPSWcdsw";
  static constexpr const char* kWords[] = {"Summon", "Fire",  "Ice",    "Elemental", "Wounds",
                                           "Light",  "Heavy", "Cause",  "Cure",      "Magic",
                                           "Storm",  "Wall",  "Shield", "Counter",   "Spell"};
  std::mt19937 random(812);
  const std::string tail = kPageTail;
  // The head carries game number 812, and BM_OpenPageFile checks that the imported book is named
  // "Custom (#812)", so the two must change together.
  std::string page = kPageHead;
  page.reserve(bytes + 200);
  std::string line;
  for (std::size_t i = 0;; ++i) {
    line.clear();
    for (std::size_t g = 1 + random() % 8; g > 0; --g)
      line += kLetters[random() % (sizeof kLetters - 1)];
    line += ' ';
    const std::size_t nameStart = line.size();
    // Long enough that a page of 100 MB holds fewer spells than a book may.
    while (line.size() - nameStart < 94) {
      // Every word brings its trailing space, so the name ends ready for the number, which keeps
      // names distinct even when the words repeat.
      line += kWords[random() % std::size(kWords)];
      line += ' ';
    }
    line.append(std::to_string(i)).append("\r\n");
    // The tail is counted before the line is added, so the histories still fit within `bytes`; the
    // line that would overrun is dropped.
    if (page.size() + line.size() + tail.size() > bytes) break;
    page += line;
  }
  return page + tail;
}

std::string EverySpellPage(std::size_t bytes) {
  static constexpr char kGestures[] = "FPSWDC";
  std::mt19937 random(3);
  const std::string head = "Spellbook for Game 1\r\n";
  const std::string tail = "Gestures\r\nLeft: ??\r\nRight: ??\r\n";
  std::string page = head;
  page.reserve(bytes + 16);
  // Each spell line takes 6 bytes: two gestures, a space, "n" and the line end. For 1,000,000
  // bytes, less 53 for head and tail, that gives 166,657 spells. The subtraction is unsigned, so
  // `bytes` must be at least 53.
  for (std::size_t spells = (bytes - head.size() - tail.size()) / 6; spells > 0; --spells) {
    page += kGestures[random() % 6];
    page += kGestures[random() % 6];
    page += " n\r\n";
  }
  return page + tail;
}

std::vector<CSpell> RealisticSpells(std::size_t count, std::size_t nameLength) {
  static const char* const kWords[] = {"Fire",  "Storm", "Ice",    "Shield", "Curse", "Light",
                                       "Wound", "Blade", "Haste",  "Charm",  "Fear",  "Mirror",
                                       "Giant", "Ogre",  "Poison", "Sleep",  "Blind", "Heal"};
  static constexpr char kGestures[] = "FPSWDCfpswdc";
  std::mt19937 random(812);
  std::vector<CSpell> spells;
  spells.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Even spells start from the left history's end, odd ones from the right's: with three turns
    // begun, "SDW" or "WcS", followed by two to seven random gestures.
    const std::string ends = i % 2 ? kHistories[0].right : kHistories[0].left;
    const std::size_t begun = 1 + random() % 3;
    std::string gestures = ends.substr(ends.size() - begun);
    for (std::size_t n = 2 + random() % 6; n > 0; --n)
      gestures += kGestures[random() % (sizeof kGestures - 1)];
    std::string name = kWords[random() % std::size(kWords)];
    while (name.size() < nameLength) name.append(" ").append(kWords[random() % std::size(kWords)]);
    // The index comes after the length is reached, so names run somewhat over `nameLength` but
    // stay distinct.
    name.append(" ").append(std::to_string(i));
    spells.emplace_back(std::move(gestures), std::move(name));
  }
  return spells;
}

std::string UnseenTurnsPage(std::size_t count, std::size_t nameLength) {
  std::string page = "Duel 4711, turn 30\r\n";
  if (count > 0) page += "Spellbook for Game 4711:\r\n\r\n";
  for (const CSpell& spell : RealisticSpells(count, nameLength))
    page.append(spell.gestures()).append(" ").append(spell.name()).append("\r\n");
  page.append("Gestures\r\nLeft: ").append(kHistories[1].left).append("\r\n");
  page.append("Right: ").append(kHistories[1].right).append("\r\n");
  return page;
}

}  // namespace kr::bench
