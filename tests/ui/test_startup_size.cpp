// The window's start-up size for the GUI font the platform gives, run by CTest at several
// font resolutions: 640 by 400 pixels for lines of up to 13 pixels, the same in the layout's
// units above that, within the screen.
#include <QFontDatabase>
#include <QFontMetrics>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>
#include <cmath>

#include "command_ids.h"
#include "ui_test_support.h"

class TestStartupSize : public QObject {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(fixture.Start()); }
  void cleanup() { fixture.Stop(); }

  void sizeFollowsTheFont();
  void listsShowLinesAtEveryFont();

 private:
  // The GUI font's line height, held against what the run promises (KR_MIN_LINE_HEIGHT,
  // KR_MAX_LINE_HEIGHT), so that each run measures the font it is meant for.
  static int LineHeight();

  AppFixture fixture;
};

int TestStartupSize::LineHeight() {
  const int height = QFontMetrics(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).height();
  if (qEnvironmentVariableIsSet("KR_MIN_LINE_HEIGHT") &&
      height < qEnvironmentVariableIntValue("KR_MIN_LINE_HEIGHT"))
    qFatal("the GUI font's lines are %d pixels high, fewer than this run wants", height);
  if (qEnvironmentVariableIsSet("KR_MAX_LINE_HEIGHT") &&
      height > qEnvironmentVariableIntValue("KR_MAX_LINE_HEIGHT"))
    qFatal("the GUI font's lines are %d pixels high, more than this run wants", height);
  return height;
}

void TestStartupSize::sizeFollowsTheFont() {
  const int lineHeight = LineHeight();
  const double factor = lineHeight <= 13 ? 1.0 : lineHeight / 13.0;
  QSize expected(int(std::lround(640 * factor)), int(std::lround(400 * factor)));
  expected = expected.boundedTo(fixture.Frame().screen()->availableGeometry().size());
  qInfo("lines of %d pixels: %dx%d", lineHeight, expected.width(), expected.height());
  QCOMPARE(fixture.Frame().frameGeometry().size(), expected);
}

// With both views on, at the start-up size, every list has room for two of its lines: a
// larger font gets a larger window, not lists of scroll bars alone.
void TestStartupSize::listsShowLinesAtEveryFont() {
  LineHeight();
  CSpellPanel& panel = fixture.Panel();
  fixture.Frame().Action(kr::cmd::ID_VIEW_FINISHED)->trigger();
  fixture.Frame().Action(kr::cmd::ID_VIEW_GESTURECOUNT)->trigger();
  for (CSpellList* list :
       {panel.leftFinishedList, panel.rightFinishedList, panel.leftNextList, panel.rightNextList}) {
    const int lines = list->viewport()->height() / list->fontMetrics().lineSpacing();
    QVERIFY2(lines >= 2, qPrintable(QStringLiteral("%1: %2 lines in %3 pixels")
                                        .arg(list->objectName())
                                        .arg(lines)
                                        .arg(list->viewport()->height())));
  }
}

QTEST_MAIN(TestStartupSize)
#include "test_startup_size.moc"
