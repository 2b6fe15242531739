// One keystroke's refresh in a live panel, against setting the same texts as plain text.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTextEdit>
#include <array>
#include <memory>

#include "bench_application.h"
#include "kr/command_ids.h"
#include "kr/matching.h"
#include "main_frame.h"
#include "spell_panel.h"
#include "tool_app.h"

namespace {

// Thirty turns per hand, as a long duel gives them: a typical pair, and one whose last turns
// are unseen ("?"), which many spells fit, so the lists are long.
struct Histories {
  const char* left;
  const char* right;
};
constexpr Histories kHistories[] = {
    {"BWFPSDWWFPSSDPWPFSSDWSwdPFPSDW", "BSSDWFPDDWFFDSPcwWWSPFDSPSDWcS"},
    {"BWFPSDWWFPSSDPWPFSSDWSwdPWF?S?", "BSSDWFPDDWFFDSPcwWWSPFDSP?SW??"},
};

// The started program, "KR Standard" current, both views on, both histories typed.
struct LivePanel {
  CToolApp app;
  CSpellPanel* panel = nullptr;
  Histories histories;

  explicit LivePanel(const benchmark::State& state) : histories(kHistories[state.range(0)]) {
    BenchApplication();
    app.InitInstance();
    app.mainFrame->Action(kr::cmd::ID_VIEW_FINISHED)->trigger();
    app.mainFrame->Action(kr::cmd::ID_VIEW_GESTURECOUNT)->trigger();
    panel = app.mainFrame->panel;
    panel->leftHistoryEdit->setText(QString::fromLatin1(histories.left));
    panel->rightHistoryEdit->setText(QString::fromLatin1(histories.right));
    QApplication::processEvents();
  }

  std::array<QTextEdit*, 4> Lists() const {
    return {panel->leftFinishedList, panel->rightFinishedList, panel->leftNextList,
            panel->rightNextList};
  }

  void Count(benchmark::State& state) const {
    int lines = 0;
    for (QTextEdit* list : Lists()) lines += list->document()->blockCount() - 1;
    state.counters["lines"] = lines;
  }
};

void Arguments(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("guesses")->Arg(0)->Arg(1);
  benchmark->Unit(benchmark::kMicrosecond);
}

// The analysis of both hands plus the rendering into the four lists.
void BM_PanelRefresh(benchmark::State& state) {
  LivePanel live(state);
  for (auto _ : state) live.panel->Refresh();
  live.Count(state);
}
BENCHMARK(BM_PanelRefresh)->Apply(Arguments);

// The yardstick: the same four texts set as plain text into the same controls.
void BM_PanelPlainText(benchmark::State& state) {
  LivePanel live(state);
  std::array<QString, 4> texts;
  const std::array<QTextEdit*, 4> lists = live.Lists();
  for (std::size_t i = 0; i < lists.size(); ++i) texts[i] = lists[i]->toPlainText();
  for (auto _ : state)
    for (std::size_t i = 0; i < lists.size(); ++i) lists[i]->setPlainText(texts[i]);
  live.Count(state);
}
BENCHMARK(BM_PanelPlainText)->Apply(Arguments);

// A keystroke through the field: a gesture typed, then taken back, each refreshing.
void BM_PanelKeystroke(benchmark::State& state) {
  LivePanel live(state);
  const QString back = QString::fromLatin1(live.histories.left);
  const QString typed = back + QLatin1Char('W');
  bool flip = false;
  for (auto _ : state) {
    live.panel->leftHistoryEdit->setText(flip ? back : typed);
    flip = !flip;
  }
  live.Count(state);
}
BENCHMARK(BM_PanelKeystroke)->Apply(Arguments);

// The analysis alone, for reference: the four match lists of one refresh.
void BM_PanelAnalysisOnly(benchmark::State& state) {
  const Histories histories = kHistories[state.range(0)];
  LivePanel live(state);
  const kr::CSpellBook& book = *live.app.currentSpellBook;
  for (auto _ : state) {
    benchmark::DoNotOptimize(kr::FindFinishedSpells(book, histories.left, histories.right));
    benchmark::DoNotOptimize(kr::FindFinishedSpells(book, histories.right, histories.left));
    benchmark::DoNotOptimize(kr::FindSpellsInProgress(book, histories.left, histories.right));
    benchmark::DoNotOptimize(kr::FindSpellsInProgress(book, histories.right, histories.left));
  }
}
BENCHMARK(BM_PanelAnalysisOnly)->Apply(Arguments);

}  // namespace
