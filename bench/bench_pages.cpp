#include "bench_pages.h"

#include <iterator>
#include <random>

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
      line += kWords[random() % std::size(kWords)];
      line += ' ';
    }
    line.append(std::to_string(i)).append("\r\n");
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
  for (std::size_t spells = (bytes - head.size() - tail.size()) / 6; spells > 0; --spells) {
    page += kGestures[random() % 6];
    page += kGestures[random() % 6];
    page += " n\r\n";
  }
  return page + tail;
}

}  // namespace kr::bench
