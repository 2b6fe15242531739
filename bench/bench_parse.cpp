#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>

#include "kr/battle_import.h"
#include "kr/builtin_books.h"

namespace {

// The page text around the spell list, as the game prints it.
constexpr const char* kPageHead =
    "Kestrel Rock - Duel 812, turn 7\r\n"
    "Warlock Ashfell versus Sorceress Quillon\r\n"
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

// A page of the usual shape: the standard book's few dozen spells between the page text.
std::string RealisticPage() {
  std::string page = kPageHead;
  const auto book = kr::CreateBuiltInBook(kr::cmd::ID_BOOK_STANDARD);
  for (const kr::CSpell& spell : book->spells()) page += spell.gestures + " " + spell.name + "\r\n";
  page += kPageTail;
  return page;
}

// About 10 MB: `spells` entries with random gesture tokens and names of about 80 bytes.
std::string BigPage(std::size_t spells) {
  static constexpr char kLetters[] = "DFPSWcdsw";
  static constexpr const char* kWords[] = {"Summon", "Fire",  "Ice",    "Elemental", "Wounds",
                                           "Light",  "Heavy", "Cause",  "Cure",      "Magic",
                                           "Storm",  "Wall",  "Shield", "Counter",   "Spell"};
  std::mt19937 random(812);
  std::string page = kPageHead;
  page.reserve(spells * 100 + 1000);
  for (std::size_t i = 0; i < spells; ++i) {
    const std::size_t gestures = 1 + random() % 8;
    for (std::size_t g = 0; g < gestures; ++g) page += kLetters[random() % (sizeof kLetters - 1)];
    page += ' ';
    const std::size_t nameStart = page.size();
    while (page.size() - nameStart < 84) {
      page += kWords[random() % std::size(kWords)];
      page += ' ';
    }
    page += std::to_string(i);
    page += "\r\n";
  }
  page += kPageTail;
  return page;
}

// Parse and free the result; with `readBook` also the book's first read, which puts the
// spells in order (deferred by AddSpell until then).
void BM_ParsePage(benchmark::State& state, bool big, bool readBook) {
  const std::string page = big ? BigPage(100'000) : RealisticPage();
  std::size_t spells = 0;
  for (auto _ : state) {
    kr::BattleImport result = kr::ParseBattlePage(page);
    if (readBook) benchmark::DoNotOptimize(result.book->spells().data());
    spells = result.book->count();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
  state.counters["page_bytes"] = static_cast<double>(page.size());
  state.counters["spells"] = static_cast<double>(spells);
}
BENCHMARK_CAPTURE(BM_ParsePage, realistic, false, true);
BENCHMARK_CAPTURE(BM_ParsePage, big_10MB, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParsePage, big_10MB_unread, true, false)->Unit(benchmark::kMillisecond);

}  // namespace
