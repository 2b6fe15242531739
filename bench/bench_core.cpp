#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "analyze.h"
#include "bench_pages.h"
#include "kr/battle_import.h"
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

// What one refresh of the panel computes: both illegal counts, both hands' finished spells
// and spells in progress, all four lists rendered into runs.
void RefreshOnce(const kr::CSpellBook& book, const std::string& left, const std::string& right) {
  benchmark::DoNotOptimize(kr::CountIllegalGestures(left));
  benchmark::DoNotOptimize(kr::CountIllegalGestures(right));
  const kr::HistoryAnalysis analysis = kr::AnalyzeHistories(book, left, right, true);
  kr::MatchLine line;
  for (const kr::HandAnalysis* hand : {&analysis.left, &analysis.right})
    for (const kr::CSpellMatchList* list : {&hand->finished, &hand->next})
      for (const kr::SpellMatch& match : list->spells) {
        line.Render(book.spells()[match.spell], match.matched, list->history, list->otherHistory);
        benchmark::DoNotOptimize(line.Runs().data());
      }
}

void BM_Refresh(benchmark::State& state) {
  const auto book = kr::CreateBuiltInBook(kr::BuiltInBook::Standard);
  const auto turns = static_cast<std::size_t>(state.range(0));
  const std::string left = RandomHistory(turns, 1) + "WFP";
  const std::string right = RandomHistory(turns, 2) + "SSD";
  for (auto _ : state) RefreshOnce(*book, left, right);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Refresh)->Arg(30)->Arg(1000)->Arg(100000)->Complexity(benchmark::oN);

// A book as a large custom page may hold: spells of 3 to 8 gestures from the gesture letters,
// both-hands ones included, with names of 10 to 30 characters.
kr::CSpellBook RealisticBook(std::size_t spells) {
  static constexpr char kLetters[] = "DFPSWcdsw";
  static constexpr char kNameLetters[] = "abcdefghijklmnopqrstuvwxyz  ";
  std::mt19937 random(2024);
  kr::CSpellBook::Builder book("Custom (#100000)");
  for (std::size_t i = 0; i < spells; ++i) {
    std::string gestures;
    for (std::size_t g = 3 + random() % 6; g > 0; --g)
      gestures += kLetters[random() % (sizeof kLetters - 1)];
    std::string name(1, 'S');
    for (std::size_t c = 9 + random() % 21; c > 0; --c)
      name += kNameLetters[random() % (sizeof kNameLetters - 1)];
    book.AddSpell(gestures, name);
  }
  return book.Build();
}

void BM_AnalyzeBigBook(benchmark::State& state) {
  const kr::CSpellBook book = RealisticBook(static_cast<std::size_t>(state.range(0)));
  const std::string left = RandomHistory(30, 3) + "DF";
  const std::string right = RandomHistory(30, 4) + "SW";
  std::size_t listed = 0;
  for (auto _ : state) {
    const kr::HistoryAnalysis analysis = kr::AnalyzeHistories(book, left, right, true);
    listed = analysis.left.next.spells.size() + analysis.right.next.spells.size() +
             analysis.left.finished.spells.size() + analysis.right.finished.spells.size();
    benchmark::DoNotOptimize(listed);
  }
  state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK(BM_AnalyzeBigBook)->Arg(100000)->Unit(benchmark::kMillisecond);

// A page's book of 100,000 spells in nine runs of one gesture sequence each (the page's
// keystroke benchmark's), nearly every spell in every list: each keystroke analysed spell by
// spell (0) and by the book's runs (1), as the page keeps them.
void BM_AnalyzeRepeatedGestures(benchmark::State& state) {
  kr::CSpellBook::Builder made;
  for (int i = 0; i < 100000; ++i) {
    std::string gestures;
    for (int r = 0; r <= i % 3; ++r) gestures += "PSDFW";
    made.AddSpell(gestures.substr(0, 1 + static_cast<std::size_t>(i % 9)),
                  "Spell " + std::to_string(i));
  }
  const kr::CSpellBook book = made.Build();
  const kr::SpellRuns runs = kr::FindSpellRuns(book);
  const kr::SpellRuns* byRuns = state.range(0) != 0 ? &runs : nullptr;
  static constexpr std::string_view kKeys = "WFPSDCPSDFW?";
  std::size_t key = 0;
  for (auto _ : state) {
    const std::string left = "??" + std::string(kKeys.substr(0, 1 + key++ % kKeys.size()));
    const kr::HistoryAnalysis analysis = kr::AnalyzeHistories(book, left, "??", true, byRuns);
    benchmark::DoNotOptimize(analysis.left.next.spells.data());
  }
}
BENCHMARK(BM_AnalyzeRepeatedGestures)
    ->ArgName("runs")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// A hostile page of 240 KB: one spell of 40,000 "F" then 40,001 "S", both histories 80,000
// "F", of which the analysis reads the last 4,096 turns; every prefix length up to these
// matches.
std::string QuadraticPage() {
  std::string page = "Spellbook for Game 1\r\n";
  page.append(40000, 'F').append(40001, 'S').append(" Long\r\nGestures\r\nLeft: ");
  page.append(80000, 'F').append("\r\nRight: ").append(80000, 'F').append("\r\n");
  return page;
}

void BM_AnalyzeQuadraticPage(benchmark::State& state) {
  const std::string page = QuadraticPage();
  const kr::BattleImport import = kr::ParseBattlePage(page);
  for (auto _ : state) {
    const kr::HistoryAnalysis analysis =
        kr::AnalyzeHistories(*import.book, *import.leftHistory, *import.rightHistory, true);
    benchmark::DoNotOptimize(analysis.left.next.spells.data());
    benchmark::DoNotOptimize(analysis.right.next.spells.data());
  }
  state.counters["page_bytes"] = static_cast<double>(page.size());
}
BENCHMARK(BM_AnalyzeQuadraticPage)->Unit(benchmark::kMillisecond);

// One spell of as many gestures as the analysis reads turns, against two histories of that
// length, in five shapes: long runs of one gesture; a strict alternation that keeps many
// prefix lengths alive at every turn; random two-letter texts; an alternation after half as
// many turns of another gesture, where no length above the half stands; and an alternating
// spell broken in its middle, whose long beginnings fail only there, far from both ends (the
// costliest shape known).
// "FSFS..." of n gestures.
std::string Alternating(std::size_t n) {
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text += "FS"[i % 2];
  return text;
}

// The alternation broken in its middle: its long beginnings fail only there.
std::string BrokenAlternation(const std::string& alternating) {
  const std::size_t n = alternating.size();
  return alternating.substr(0, n / 2) + "FF" + alternating.substr(0, n / 2 - 2);
}

struct LongCase {
  std::string spell;
  std::string history;
};

LongCase MakeLongCase(int shape) {
  constexpr std::size_t n = kr::kHistoryLimit;
  LongCase c;
  if (shape == 0) {
    c.spell = std::string(n / 2, 'F') + std::string(n / 2, 'S');
    c.history = std::string(n, 'F');
  } else if (shape == 1) {
    c.spell = Alternating(n);
    c.history = c.spell;
  } else if (shape == 3) {
    c.spell = Alternating(n);
    c.history = std::string(n / 2, 'W') + c.spell.substr(0, n / 2);
  } else if (shape == 4) {
    c.history = Alternating(n);
    c.spell = BrokenAlternation(c.history);
  } else {
    std::mt19937 random(7);
    for (std::size_t i = 0; i < n; ++i) {
      c.spell += "FS"[random() % 2];
      c.history += "FS"[random() % 2];
    }
  }
  return c;
}

void BM_LongSpellLongHistory(benchmark::State& state) {
  const LongCase c = MakeLongCase(static_cast<int>(state.range(0)));
  kr::CSpellBook::Builder built;
  built.AddSpell(c.spell, "Long");
  const kr::CSpellBook book = built.Build();
  for (auto _ : state) {
    const kr::HistoryAnalysis analysis = kr::AnalyzeHistories(book, c.history, c.history, true);
    benchmark::DoNotOptimize(analysis.left.next.spells.data());
  }
}
BENCHMARK(BM_LongSpellLongHistory)
    ->ArgName("shape")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond);

// A battle page of `bytes` bytes at most, of the costliest shapes: the alternation broken in
// its middle as the spells and the alternation as both histories. Either as many spells as
// fit, each as long as the analysis reads turns (`many`), or one spell and both histories,
// each a third of the page, which without the bound on a history cost seconds.
std::string HostilePage(std::size_t bytes, bool many) {
  const std::size_t length = many ? kr::kHistoryLimit : bytes / 3 - 20;
  const std::string history = Alternating(length);
  const std::string spell = BrokenAlternation(history);
  std::string page = "Spellbook for Game 1\r\n";
  const std::string end = "Gestures\r\nLeft: " + history + "\r\nRight: " + history + "\r\n";
  for (std::size_t i = 0; i == 0 || (many && page.size() + spell.size() + 20 + end.size() <= bytes);
       ++i)
    page.append(spell).append(" Long ").append(std::to_string(i)).append("\r\n");
  return page + end;
}

// A stream that takes every byte and keeps none, for reports that would not fit in memory.
struct Discard : std::streambuf {
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// kr-analyze from reading the page to the last byte of the report, text or JSON.
void RunOnPage(benchmark::State& state, const std::string& page, bool json) {
  std::vector<std::string> args = {"--page", "-"};
  if (json) args.push_back("--json");
  for (auto _ : state) {
    std::istringstream in(page);
    Discard discard;
    std::ostream out(&discard);
    std::ostringstream err;
    if (kr::cli::RunAnalyze(args, in, out, err, false) != 0) state.SkipWithError("failed");
  }
  state.counters["page_bytes"] = static_cast<double>(page.size());
}

// A 10 MB hostile page; bench/hostile_page.sh runs the program itself on such pages, for its
// memory.
void BM_HostilePage(benchmark::State& state) {
  RunOnPage(state, HostilePage(10'000'000, state.range(0) != 0), state.range(1) != 0);
}
BENCHMARK(BM_HostilePage)
    ->ArgNames({"many", "json"})
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The largest report a page can ask for, every spell finished and in progress on both hands,
// at 1, 2 and 4 MB, for the cost per megabyte. bench/analyze_page.sh runs the program on it.
void BM_EverySpellPage(benchmark::State& state) {
  RunOnPage(state, kr::bench::EverySpellPage(static_cast<std::size_t>(state.range(0)) * 1'000'000),
            state.range(1) != 0);
}
BENCHMARK(BM_EverySpellPage)
    ->ArgNames({"MB", "json"})
    ->ArgsProduct({{1, 2, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A book of 100,000 spells given in reverse order.
void BM_BuildBook(benchmark::State& state) {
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
    const kr::CSpellBook book("Reversed", spells.size(), [&spells](std::size_t i) {
      return kr::SpellTexts{spells[i].gestures(), spells[i].name()};
    });
    benchmark::DoNotOptimize(book.spells());
  }
}
BENCHMARK(BM_BuildBook)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
