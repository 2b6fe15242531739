/*
 * Checks where the panel places its controls, whether their texts fit, and what a screen reader
 * and the Tab key find there. Every row starts with a fresh program from init(); tests that depend
 * on the language start it again through StartIn(). The geometry tests set a font, then the views,
 * then call Layout() with a fixed size, and compare the controls' edges with numbers or with each
 * other. The others work through the fields, commands and keys as a user would and read the result
 * from the widgets and their accessibility interfaces.
 */
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtTest>
#include <array>
#include <memory>
#include <optional>

#include "command_ids.h"
#include "translations.h"
#include "ui_test_support.h"

namespace {

// A control's rectangle in the panel's client coordinates, as left, top, right, bottom.
struct Edges {
  // Right and bottom lie one past the last pixel, so controls that touch share a number: a status
  // line ending at 40 is followed by a field starting at 40.
  int left, top, right, bottom;
  bool operator==(const Edges&) const = default;
};

// The GUI font whose lines are exactly `lineHeight` pixels high, if the font has such a size.
std::optional<QFont> GuiFontOfLineHeight(int lineHeight) {
  // GuiFontWithLineHeight() may return a font with lower lines than asked for. The exact numbers
  // of a layout cannot be compared then, so the caller gets nothing and skips the row.
  const QFont font = GuiFontWithLineHeight(lineHeight);
  if (QFontMetrics(font).height() != lineHeight) return std::nullopt;
  return font;
}

// The height a line edit leaves for its text inside its frame and margins.
int TextAreaHeight(const QLineEdit* field) {
  // The option is filled in by hand because QLineEdit's own initStyleOption() is protected.
  QStyleOptionFrame option;
  option.initFrom(field);
  option.rect = field->rect();
  // A field without a frame gets a line width of 0, so that the style takes nothing off for one.
  option.lineWidth = field->hasFrame()
                         ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field)
                         : 0;
  option.state |= QStyle::State_Sunken;
  // The style takes off its frame and padding, and the field's own text margins come off after
  // that. What remains must be at least one text line high.
  const QRect contents =
      field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
  return contents.marginsRemoved(field->textMargins()).height();
}

QString AccessibleName(QWidget* control) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
  // A control without an accessibility interface gives an empty name, which fails the comparison
  // instead of crashing the test.
  return accessible ? accessible->text(QAccessible::Name) : QString();
}

bool AccessiblyInvisible(QWidget* control) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
  // A control without an interface counts as not invisible, so a row that expects it to be hidden
  // fails.
  return accessible && accessible->state().invisible;
}

}  // namespace

Q_DECLARE_METATYPE(Edges)
using EdgeList = std::array<Edges, 11>;
// The alias keeps the comma of std::array<Edges, 11> out of the macro's argument, where it would
// count as a separator.
Q_DECLARE_METATYPE(EdgeList)

class TestLayoutA11y : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls init() before and cleanup() after every row, so font, views and histories set by
  // one row do not reach the next.
  void init();
  void cleanup();

  void largeFontScalesTheLayout_data();
  void largeFontScalesTheLayout();
  void largeFontClipsNoText_data();
  void largeFontClipsNoText();
  void textsFitTheirColumns_data();
  void textsFitTheirColumns();
  void controlsHaveAccessibleNames();
  void statusIconNamesItsState();
  void statusLinesAreNamedByTheirTexts();
  void hiddenControlsAreHiddenFromEveryone_data();
  void hiddenControlsAreHiddenFromEveryone();
  void tabReachesTheShownLists_data();
  void tabReachesTheShownLists();
  void statusIconIsSharp();

 private:
  CSpellPanel& Panel() { return fixture.Panel(); }
  // A widget's geometry is relative to its parent, and the panel's contents may start further in
  // than its corner. The shift makes the numbers count from where the contents start, as the
  // layout does.
  Edges EdgesOf(const QWidget* control) {
    const QRect g = control->geometry().translated(-Panel().contentsRect().topLeft());
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
  }
  // Goes through the frame's action, as a menu or toolbar button would. The command flips the
  // view, so calling it twice changes nothing.
  void Toggle(std::uint32_t commandId) { fixture.Frame().Action(commandId)->trigger(); }
  // Starts the program afresh with the translation for `language` ("en": none).
  bool StartIn(const QString& language) {
    // init() has already started a program, so that one is stopped first. The old translation goes
    // only after it, and the new one is in place before the next start.
    fixture.Stop();
    translations.reset();
    if (language != "en")
      translations = std::make_unique<CTranslations>(
          QStringList{language}, QStringList{QStringLiteral(KR_TRANSLATIONS_BUILD_DIR)});
    return fixture.Start();
  }
  // The commands only flip a view, so each is triggered only where the present state differs from
  // the one wanted. Calling this again with the same values does nothing.
  void ShowViews(bool gestureCount, bool finished) {
    if (Panel().showGestureCount != gestureCount) Toggle(kr::cmd::ID_VIEW_GESTURECOUNT);
    if (Panel().showFinished != finished) Toggle(kr::cmd::ID_VIEW_FINISHED);
  }

  // Declared before the fixture and so destroyed after it; null while the program runs in English.
  std::unique_ptr<CTranslations> translations;
  AppFixture fixture;
};

void TestLayoutA11y::init() { QVERIFY(fixture.Start()); }

void TestLayoutA11y::cleanup() {
  fixture.Stop();
  translations.reset();
}

void TestLayoutA11y::largeFontScalesTheLayout_data() {
  QTest::addColumn<int>("lineHeight");
  // For 26-pixel lines the margin is 20, the pad 10, a field 34 and a caption 30 high. Each column
  // is (600 - 3 * 20) / 2 = 270 wide. The finished lists start at 114 and take a fifth of the
  // space down to the bottom margin: (400 - 20 - 114) / 5 = 53, rounded down, so they end at 167.
  QTest::addColumn<EdgeList>("edges");

  // A panel of 600 by 400 with both views, at twice and three times the font of 13-pixel lines
  // that the layout's numbers are pixels for: every spacing grows by the same factor, the list
  // heights follow from what is left.
  // leftHistoryEdit, rightHistoryEdit, statusIcon, leftStatusLine, rightStatusLine,
  // finishedCaption, nextCaption, leftFinishedList, rightFinishedList, leftNextList, rightNextList
  QTest::newRow("26 pixels: twice") << 26
                                    << EdgeList{{{20, 40, 290, 74},
                                                 {310, 40, 580, 74},
                                                 {290, 40, 310, 74},
                                                 {20, 10, 290, 40},
                                                 {310, 10, 580, 40},
                                                 {20, 84, 580, 114},
                                                 {20, 177, 580, 207},
                                                 {20, 114, 290, 167},
                                                 {310, 114, 580, 167},
                                                 {20, 207, 290, 380},
                                                 {310, 207, 580, 380}}};
  // Here the margin is 30, the pad 15, a field 51 and a caption 45 high, and a column (600 - 3 *
  // 30) / 2 = 255 wide. The finished lists get (400 - 30 - 171) / 5 = 39 pixels, from 171 to 210.
  QTest::newRow("39 pixels: three times") << 39
                                          << EdgeList{{{30, 60, 285, 111},
                                                       {315, 60, 570, 111},
                                                       {285, 60, 315, 111},
                                                       {30, 15, 285, 60},
                                                       {315, 15, 570, 60},
                                                       {30, 126, 570, 171},
                                                       {30, 225, 570, 270},
                                                       {30, 171, 285, 210},
                                                       {315, 171, 570, 210},
                                                       {30, 270, 285, 370},
                                                       {315, 270, 570, 370}}};
}

void TestLayoutA11y::largeFontScalesTheLayout() {
  QFETCH(int, lineHeight);
  QFETCH(EdgeList, edges);
  const std::optional<QFont> font = GuiFontOfLineHeight(lineHeight);
  // The expected edges hold for this line height only; one pixel less would shift every row.
  if (!font) QSKIP("the GUI font has no size with lines of exactly this height");

  Panel().SetGuiFont(*font);
  ShowViews(true, true);
  // Has to come last: switching a view lays the panel out again, and that would replace the edges
  // for 600 by 400.
  Panel().Layout(600, 400);
  // In the order of the list in the data function, since the two are compared by index.
  const QWidget* controls[] = {
      Panel().leftHistoryEdit, Panel().rightHistoryEdit, Panel().statusIcon,
      Panel().leftStatusLine,  Panel().rightStatusLine,  Panel().finishedCaption,
      Panel().nextCaption,     Panel().leftFinishedList, Panel().rightFinishedList,
      Panel().leftNextList,    Panel().rightNextList};
  for (std::size_t i = 0; i < edges.size(); ++i)
    QVERIFY2(EdgesOf(controls[i]) == edges[i], qPrintable(controls[i]->objectName()));
}

void TestLayoutA11y::largeFontClipsNoText_data() {
  QTest::addColumn<QString>("language");
  QTest::addColumn<int>("lineHeight");
  // A font may have no size with exactly these line heights, so the rows name an upper limit, and
  // the test measures the font it really got.
  for (const QString& language : {QStringLiteral("en"), QStringLiteral("de")})
    for (const int lineHeight : {14, 16, 19, 25, 33, 46})
      QTest::newRow(qPrintable(
          QStringLiteral("%1, lines of at most %2 pixels").arg(language).arg(lineHeight)))
          << language << lineHeight;
}

// Every text shows whole, and the layout's proportions hold: equal margins and columns, the
// gap centred, each row right below the one above.
void TestLayoutA11y::largeFontClipsNoText() {
  QFETCH(QString, language);
  QFETCH(int, lineHeight);
  // Starts the program a second time, because init() has started it without the row's language.
  QVERIFY(StartIn(language));
  const QFont font = GuiFontWithLineHeight(lineHeight);
  Panel().SetGuiFont(font);
  ShowViews(true, true);
  const int cx = 640, cy = 480;
  Panel().Layout(cx, cy);

  // The real height of the font's lines, which may be less than the row asks for.
  const int text = QFontMetrics(font).height();
  // Only heights are checked here; textsFitTheirColumns() looks at the widths.
  for (const QLineEdit* field : {Panel().leftHistoryEdit, Panel().rightHistoryEdit})
    QVERIFY2(TextAreaHeight(field) >= text, qPrintable(field->objectName()));
  for (const QLabel* label : {Panel().leftStatusLine, Panel().rightStatusLine,
                              Panel().finishedCaption, Panel().nextCaption})
    QVERIFY2(label->contentsRect().height() >= text, qPrintable(label->objectName()));

  const Edges leftField = EdgesOf(Panel().leftHistoryEdit);
  const Edges rightField = EdgesOf(Panel().rightHistoryEdit);
  const Edges icon = EdgesOf(Panel().statusIcon);
  const Edges leftLine = EdgesOf(Panel().leftStatusLine);
  const Edges caption = EdgesOf(Panel().finishedCaption);
  const Edges finished = EdgesOf(Panel().leftFinishedList);
  const Edges next = EdgesOf(Panel().nextCaption);
  const Edges nextList = EdgesOf(Panel().leftNextList);
  const Edges rightNextList = EdgesOf(Panel().rightNextList);
  // Margin and pad are read from the layout itself, so the relations below hold for any font size
  // without a table of numbers.
  const int margin = leftField.left;
  const int pad = leftLine.top;
  // The first status line starts one pad below the top, and the margin is twice that: 20 and 10
  // for lines of 26 pixels.
  QCOMPARE(margin, 2 * pad);
  QCOMPARE(cx - rightField.right, margin);
  QCOMPARE(cy - nextList.bottom, margin);
  QCOMPARE(rightField.left - leftField.right, margin);
  // Left and right edge add up to the full width exactly when the icon sits in the middle, as 290
  // + 310 = 600 in a panel of 600.
  QCOMPARE(icon.left + icon.right, cx);
  QCOMPARE(leftField.right - leftField.left, rightField.right - rightField.left);
  QCOMPARE(rightNextList.top, nextList.top);
  QCOMPARE(leftLine.bottom, leftField.top);
  // A pad separates the groups, while a caption and its list touch, so only two of these
  // comparisons add it.
  QCOMPARE(caption.top, leftField.bottom + pad);
  QCOMPARE(finished.top, caption.bottom);
  QCOMPARE(next.top, finished.bottom + pad);
  QCOMPARE(nextList.top, next.bottom);
  QCOMPARE(caption.bottom - caption.top, leftLine.bottom - leftLine.top);
  // The finished list gets a fifth of the height between its top and the bottom margin, rounded
  // down as the layout does it; the next list takes what remains.
  QCOMPARE(finished.bottom - finished.top, (cy - margin - finished.top) / 5);
  QCOMPARE(icon.bottom - icon.top, leftField.bottom - leftField.top);
}

void TestLayoutA11y::textsFitTheirColumns_data() {
  QTest::addColumn<QString>("language");
  QTest::newRow("English") << "en";
  QTest::newRow("German") << "de";
}

// In the window's own size and the font the layout's numbers were made for (lines 13 pixels
// high), the longest status line a duel gives (three-digit counts, illegal characters
// included) and both captions show in full.
void TestLayoutA11y::textsFitTheirColumns() {
  QFETCH(QString, language);
  QVERIFY(StartIn(language));
  const QFont font = GuiFontWithLineHeight(13);
  // Without the platform's fonts (the offscreen platform of a Windows build) every glyph is a
  // box as wide as the font is high, and widths say nothing.
  const QFontMetrics metrics(font);
  // In a proportional font an "i" is narrower than a "W"; equal widths show that the glyphs are
  // only boxes.
  if (metrics.horizontalAdvance('i') == metrics.horizontalAdvance('W'))
    QSKIP("no proportional font to measure texts with");
  Panel().SetGuiFont(font);
  ShowViews(true, true);
  // Illegal characters count among the gestures too, so this gives 300 gestures with 150 illegal,
  // and the right field 999 with 111 illegal: three digits in both numbers of each line.
  Panel().leftHistoryEdit->setText(QString(150, 'W') + QString(150, 'x'));
  Panel().rightHistoryEdit->setText(QString(888, 'W') + QString(111, 'x'));
  for (const QLabel* label : {Panel().leftStatusLine, Panel().rightStatusLine,
                              Panel().finishedCaption, Panel().nextCaption}) {
    // Measured with the label's own font and its translated text, that is, with what it really
    // draws.
    const int width = label->fontMetrics().horizontalAdvance(label->text());
    QVERIFY2(width <= label->contentsRect().width(),
             qPrintable(QStringLiteral("%1: %2 of %3 pixels")
                            .arg(label->text())
                            .arg(width)
                            .arg(label->contentsRect().width())));
  }
}

// The test switches no views, so the names have to be there in whatever views the program starts
// with.
void TestLayoutA11y::controlsHaveAccessibleNames() {
  const struct {
    QWidget* control;
    const char* name;
  } controls[] = {
      {Panel().leftHistoryEdit, "Left hand history"},
      {Panel().rightHistoryEdit, "Right hand history"},
      {Panel().leftFinishedList, "Left hand finished spells"},
      {Panel().rightFinishedList, "Right hand finished spells"},
      {Panel().leftNextList, "Left hand next spells"},
      {Panel().rightNextList, "Right hand next spells"},
      {Panel().finishedCaption, "Finished Spells"},
      {Panel().nextCaption, "Next Spells"},
  };
  for (const auto& c : controls) QCOMPARE(AccessibleName(c.control), QString(c.name));
}

void TestLayoutA11y::statusIconNamesItsState() {
  QWidget* icon = Panel().statusIcon;
  QCOMPARE(AccessibleName(icon), QString("Histories consistent"));
  // Each field starts with one gesture, so this puts two on the left against one on the right.
  // "BS" then makes it two against two, and "Bx" is two characters again, but one of them is
  // illegal.
  Panel().leftHistoryEdit->setText("BF");
  QCOMPARE(AccessibleName(icon), QString("Histories inconsistent"));
  Panel().rightHistoryEdit->setText("BS");
  QCOMPARE(AccessibleName(icon), QString("Histories consistent"));
  Panel().rightHistoryEdit->setText("Bx");
  QCOMPARE(AccessibleName(icon), QString("Histories inconsistent"));
}

void TestLayoutA11y::statusLinesAreNamedByTheirTexts() {
  // The status lines are shown only with the gesture count, so that view is switched on first.
  ShowViews(true, false);
  QCOMPARE(AccessibleName(Panel().leftStatusLine), QString("Left Hand: 1 gesture"));
  Panel().leftHistoryEdit->setText("BFq");
  // The illegal "q" is counted in the 3 as well as named on its own. The right hand's line must
  // stay as it was.
  QCOMPARE(AccessibleName(Panel().leftStatusLine), QString("Left Hand: 3 gestures, 1 illegal"));
  QCOMPARE(AccessibleName(Panel().rightStatusLine), QString("Right Hand: 1 gesture"));
}

void TestLayoutA11y::hiddenControlsAreHiddenFromEveryone_data() {
  QTest::addColumn<bool>("gestureCount");
  QTest::addColumn<bool>("finished");
  QTest::newRow("no views") << false << false;
  QTest::newRow("gesture count") << true << false;
  QTest::newRow("finished spells") << false << true;
  QTest::newRow("both views") << true << true;
}

// The controls at the empty rectangle are hidden, and visible again once the layout places
// them; either way their geometry is the layout's.
void TestLayoutA11y::hiddenControlsAreHiddenFromEveryone() {
  QFETCH(bool, gestureCount);
  QFETCH(bool, finished);
  // From the opposite views, so that every control changes.
  ShowViews(!gestureCount, !finished);
  // The second call flips both views, so a control that should be hidden has just been shown, and
  // the other way round.
  ShowViews(gestureCount, finished);

  // The fields, the status icon and the next lists stay in every view; the rest depend on one of
  // the two switches.
  const struct {
    QWidget* control;
    bool shown;
  } controls[] = {
      {Panel().leftHistoryEdit, true},
      {Panel().rightHistoryEdit, true},
      {Panel().statusIcon, true},
      {Panel().leftStatusLine, gestureCount},
      {Panel().rightStatusLine, gestureCount},
      {Panel().finishedCaption, finished},
      {Panel().nextCaption, finished},
      {Panel().leftFinishedList, finished},
      {Panel().rightFinishedList, finished},
      {Panel().leftNextList, true},
      {Panel().rightNextList, true},
  };
  for (const auto& c : controls) {
    const QByteArray name = c.control->objectName().toUtf8();
    // What the eye sees, what a screen reader is told and where the layout puts the control have
    // to agree, so each is compared with the same flag, in both directions.
    QVERIFY2(c.control->isVisible() == c.shown, name.constData());
    QVERIFY2(AccessiblyInvisible(c.control) == !c.shown, name.constData());
    QVERIFY2((EdgesOf(c.control) == Edges{0, 0, 0, 0}) == !c.shown, name.constData());
  }
}

void TestLayoutA11y::tabReachesTheShownLists_data() {
  QTest::addColumn<bool>("finished");
  // The left history field is missing from the order because the walk starts there and comes back
  // to it at the end.
  QTest::addColumn<QStringList>("order");
  QTest::newRow("next spells only")
      << false << QStringList{"rightHistoryEdit", "leftNextList", "rightNextList"};
  QTest::newRow("finished spells too")
      << true
      << QStringList{"rightHistoryEdit", "leftFinishedList", "rightFinishedList", "leftNextList",
                     "rightNextList"};
}

// Tab from the left field walks the right field and the shown lists in reading order, and
// round to the left field again; in each list the frame's accelerators still come first.
void TestLayoutA11y::tabReachesTheShownLists() {
  QFETCH(bool, finished);
  QFETCH(QStringList, order);
  ShowViews(true, finished);
  // The test presses Ctrl+V in the lists. With an empty clipboard no page can come in and change
  // the panel during the walk.
  QGuiApplication::clipboard()->clear();
  QSignalSpy paste(fixture.Frame().Action(kr::cmd::ID_EDIT_PASTE), &QAction::triggered);

  Panel().leftHistoryEdit->setFocus();
  // The focus may arrive only after the window has handled its events, so the comparison is
  // retried until it holds or times out.
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Panel().leftHistoryEdit));
  for (const QString& name : order) {
    // The key goes to whatever has the focus at that moment, as it would from a keyboard, so one
    // wrong stop makes every later one fail.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    QCOMPARE(focused->objectName(), name);
    // Only the lists are tried with Ctrl+V; the right history field is a text field.
    if (name.endsWith("List")) {
      const qsizetype before = paste.count();
      QTest::keyClick(focused, Qt::Key_V, Qt::ControlModifier);
      // Exactly one more: the frame's Paste action has to run once, and the list must neither
      // swallow the key nor lose the focus.
      QCOMPARE(paste.count(), before + 1);
      QCOMPARE(QApplication::focusWidget(), focused);
    }
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Panel().leftHistoryEdit));
  // One step back from the first field has to land on the last list, which shows that the ring
  // closes in both directions.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  QCOMPARE(QApplication::focusWidget()->objectName(), order.last());
}

// The status icon is drawn for the screen's pixel ratio, not scaled up from a smaller
// picture. Run also with QT_SCALE_FACTOR=2.
void TestLayoutA11y::statusIconIsSharp() {
  const QLabel* icon = Panel().statusIcon;
  const qreal ratio = icon->devicePixelRatioF();
  // Makes sure that a scaled run really is scaled; at a ratio of 1 the test could not tell a sharp
  // icon from an enlarged one.
  if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
    QCOMPARE(ratio, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
  // The picture is square, so the shorter side of the label decides its size. A side of 10 at a
  // ratio of 1.5 needs 15 device pixels.
  const int side = std::min(icon->width(), icon->height());
  const int devicePixels = qRound(side * ratio);
  // With an empty label there would be no picture to compare.
  QVERIFY(side > 0);

  for (const char* file : {"ok.svg", "warning.svg"}) {
    // The program starts with consistent histories and so shows ok.svg; this text makes them
    // inconsistent and brings up the warning, so the order of the two files matters.
    if (QByteArray(file) == "warning.svg") Panel().leftHistoryEdit->setText("BF");
    // Read again in each round, since the label gets another pixmap when the state changes.
    const QPixmap shown = icon->pixmap();
    QCOMPARE(shown.size(), QSize(devicePixels, devicePixels));
    QCOMPARE(shown.devicePixelRatio(), ratio);
    QCOMPARE(DevicePixels(shown), RenderedIcon(file, devicePixels));
    // At a ratio of 1 both sizes are the same and the scaled picture would equal the shown one, so
    // the comparison is made only when they differ.
    if (devicePixels != side)
      QVERIFY(DevicePixels(shown) != RenderedIcon(file, side).scaled(devicePixels, devicePixels));
  }
}

QTEST_MAIN(TestLayoutA11y)
#include "test_layout_a11y.moc"
