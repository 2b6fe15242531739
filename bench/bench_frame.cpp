// The window's own costs as the user meets them: a keystroke and a cursor blink in a history
// field of a given length, and a burst of keys through the whole window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWindow>

#include "bench_application.h"
#include "main_frame.h"
#include "spell_panel.h"
#include "tool_app.h"

namespace {

// A gesture history of `length` characters that spells begin all along, as a long duel has.
QString LongHistory(int length) {
  static const QString turns = QStringLiteral("WFPSDWWFPSSDPWPFSSDWSwdPFPSDWB");
  QString history;
  history.reserve(length);
  while (history.size() < length) history += turns;
  history.truncate(length);
  return history;
}

// The started program with the left field holding a history of range(0) characters (as
// far as the field takes it) and the focus at its end.
struct LongField {
  CToolApp app;
  QLineEdit* field = nullptr;

  explicit LongField(const benchmark::State& state) {
    BenchApplication();
    app.InitInstance();
    QApplication::setActiveWindow(app.mainFrame);
    field = app.mainFrame->panel->leftHistoryEdit;
    field->setText(LongHistory(static_cast<int>(state.range(0))));
    field->setFocus();
    field->end(false);
    QApplication::processEvents();
  }
};

void Lengths(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("chars");
  for (int length : {1000, 4000, 10000, 32000, 100000, 1000000}) benchmark->Arg(length);
  benchmark->Unit(benchmark::kMillisecond);
}

// One key typed at the end and one taken back, each refreshing the panel and repainting the
// field; the time is per key.
void BM_HistoryKeystroke(benchmark::State& state) {
  LongField live(state);
  state.counters["held"] = double(live.field->text().size());
  for (auto _ : state) {
    QTest::keyClick(live.field, Qt::Key_W);
    live.field->repaint();
    QTest::keyClick(live.field, Qt::Key_Backspace);
    live.field->repaint();
  }
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_HistoryKeystroke)->Apply(Lengths);

// The cursor blink: the field repaints the cursor's rectangle.
void BM_HistoryBlink(benchmark::State& state) {
  LongField live(state);
  const QRect cursor = live.field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  for (auto _ : state) live.field->repaint(cursor.adjusted(-1, -1, 1, 1));
}
BENCHMARK(BM_HistoryBlink)->Apply(Lengths);

// Keys into the window as the window system delivers them, through every application event
// filter; on X11 (run it under Xvfb with QT_QPA_PLATFORM=xcb) reading the lock keys costs
// round trips to the server. lockKeys:0 is the same window that never reads them; cursor:1
// moves the cursor instead of typing, which leaves out the refresh that each gesture costs.
void BM_KeyBurst(benchmark::State& state) {
  const QString history = QStringLiteral("BWFPSDWWFPSSDPWPFSSDWSwdPFPSDW");
  BenchApplication();
  CToolApp app;
  app.InitInstance();
  if (state.range(0) == 0) app.mainFrame->readLockKeys = nullptr;
  const bool cursor = state.range(1) != 0;
  QApplication::setActiveWindow(app.mainFrame);
  QLineEdit* field = app.mainFrame->panel->leftHistoryEdit;
  field->setText(history);
  field->setFocus();
  QWindow* window = app.mainFrame->windowHandle();
  state.SetLabel(QGuiApplication::platformName().toStdString());
  for (auto _ : state) {
    for (int i = 0; i < 50; ++i)
      QTest::keyClick(window, cursor ? (i % 2 ? Qt::Key_Left : Qt::Key_Right) : Qt::Key_W);
    state.PauseTiming();
    if (!cursor) field->setText(history);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(50 * state.iterations());
}
BENCHMARK(BM_KeyBurst)
    ->ArgNames({"lockKeys", "cursor"})
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
