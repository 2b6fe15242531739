#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "kr/builtin_books.h"
#include "kr/gestures.h"
#include "kr/matching.h"
#include "kr/rendering.h"

namespace {

std::string RandomHistory(std::size_t turns, unsigned seed) {
  static constexpr char kGestures[] = "FPSWDC?>-";
  std::mt19937 random(seed);
  std::string history;
  for (std::size_t i = 0; i < turns; ++i) history += kGestures[random() % (sizeof kGestures - 1)];
  return history;
}

// One refresh's analysis: both illegal counts, both finished lists, both lists in
// progress, all four rendered into runs.
void BM_Refresh(benchmark::State& state) {
  const auto book = kr::CreateBuiltInBook(kr::cmd::ID_BOOK_STANDARD);
  const auto turns = static_cast<std::size_t>(state.range(0));
  const std::string left = RandomHistory(turns, 1) + "WFP";
  const std::string right = RandomHistory(turns, 2) + "SSD";
  for (auto _ : state) {
    benchmark::DoNotOptimize(kr::CountIllegalGestures(left));
    benchmark::DoNotOptimize(kr::CountIllegalGestures(right));
    for (const auto* lists : {&left, &right}) {
      const std::string& hand = *lists;
      const std::string& other = lists == &left ? right : left;
      auto finished = kr::RenderMatchLines(kr::FindFinishedSpells(*book, hand, other));
      auto next = kr::RenderMatchLines(kr::FindSpellsInProgress(*book, hand, other));
      benchmark::DoNotOptimize(finished.data());
      benchmark::DoNotOptimize(next.data());
    }
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Refresh)->Arg(30)->Arg(1000)->Arg(100000)->Complexity(benchmark::oN);

// A book of 100,000 spells added in reverse order, read once at the end.
void BM_AddSpell(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<kr::CSpell> spells;
  spells.reserve(n);
  for (std::size_t i = n; i-- > 0;) {
    std::string number = std::to_string(i);
    std::string gestures(1, 'W');
    gestures.append(8 - number.size(), '0').append(number);
    spells.emplace_back(std::move(gestures), std::string("Spell number ").append(number));
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<kr::CSpell> copy = spells;
    state.ResumeTiming();
    kr::CSpellBook book;
    for (kr::CSpell& spell : copy) book.AddSpell(std::move(spell));
    benchmark::DoNotOptimize(book.spells().data());
  }
}
BENCHMARK(BM_AddSpell)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
