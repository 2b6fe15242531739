#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "bench_pages.h"
#include "kr/battle_import.h"

namespace {

// Parse and free the result; with `readBook` also the book's first read, which puts the
// spells in order (deferred by AddSpell until then).
void BM_ParsePage(benchmark::State& state, bool big, bool readBook) {
  const std::string page = big ? kr::bench::BigPage(10'000'000) : kr::bench::RealisticPage();
  std::size_t spells = 0;
  for (auto _ : state) {
    kr::BattleImport result = kr::ParseBattlePage(page);
    if (readBook) benchmark::DoNotOptimize(result.book->spells());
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
