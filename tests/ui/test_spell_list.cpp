#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QMenu>
#include <QPalette>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "dark_palette.h"
#include "kr/matching.h"
#include "kr/rendering.h"
#include "kr/spell.h"
#include "list_colours.h"
#include "pixels.h"
#include "spell_list.h"
#include "spell_list_content.h"
#include "spell_list_metrics.h"
#include "spell_panel.h"
#include "utf8.h"

namespace {

const QColor kGuess = GuessColour();

using Spells = std::vector<std::pair<std::string, std::string>>;

std::shared_ptr<const kr::CSpellBook> Book(const Spells& spells) {
  kr::CSpellBook::Builder book;
  for (const auto& [gestures, name] : spells) book.AddSpell(gestures, name);
  return std::make_shared<kr::CSpellBook>(book.Build());
}

// Shows the spells that `history` has in progress against `other`, as a refresh does.
void ShowNext(CSpellList* list, const std::shared_ptr<const kr::CSpellBook>& book,
              std::string_view history, std::string_view other) {
  kr::HistoryAnalysis analysis = kr::AnalyzeHistories(*book, history, other, false);
  CSpellPanel::RenderMatchList(*list, std::make_shared<const CListBook>(book),
                               std::move(analysis.left.next));
}

// A spell book whose spells "F" begins, so that the list shows them all.
const Spells kBegunByF = {{"FFF", "Paralysis"}, {"FSSDD", "Fireball"}, {"FPSW", "Counter"}};

}  // namespace

class TestSpellList : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void guessColour_data();
  void guessColour();
  void paletteChangeRecoloursShownList();
  void widestLineIsTheWidestMeasured();
  void widthsAreQtsOwn_data();
  void widthsAreQtsOwn();
  void scrollRangesCoverEveryLine_data();
  void scrollRangesCoverEveryLine();
  void scrollBarsShowTheirRanges();
  void textOutsideLatin1();
  void linesEndInBreaks();
  void mouseSelection();
  void keyboardSelection();
  void contextMenuCopiesAndSelectsAll();
  void accessibleText();

 private:
  std::unique_ptr<CSpellList> list;
};

void TestSpellList::init() {
  list = std::make_unique<CSpellList>();
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setStyleStrategy(QFont::PreferNoShaping);
  list->setFont(font);
  list->resize(260, 120);
  list->show();
  QVERIFY(QTest::qWaitForWindowExposed(list.get()));
}

void TestSpellList::cleanup() {
  list.reset();
  QApplication::setPalette(QPalette());
}

void TestSpellList::guessColour_data() {
  QTest::addColumn<QColor>("background");
  QTest::addColumn<bool>("keeps");

  QTest::newRow("white") << QColor(Qt::white) << true;
  QTest::newRow("light button face") << QColor(0xef, 0xef, 0xef) << true;
  QTest::newRow("classic button face") << QColor(0xd4, 0xd0, 0xc8) << true;
  QTest::newRow("mid grey: no lighter red reaches it") << QColor(0x80, 0x80, 0x80) << false;
  QTest::newRow("dark face") << QColor(0x35, 0x35, 0x35) << false;
  QTest::newRow("near black") << QColor(0x1e, 0x1e, 0x1e) << false;
  QTest::newRow("black") << QColor(Qt::black) << false;
  QTest::newRow("dark blue") << QColor(0x20, 0x20, 0x40) << false;
  QTest::newRow("dark red, the guess colour's own hue") << QColor(0x40, 0x00, 0x00) << false;
}

// The guess colour stays where it is readable; elsewhere it is the readable red of the same
// hue closest to it.
void TestSpellList::guessColour() {
  QFETCH(QColor, background);
  QFETCH(bool, keeps);

  const QColor colour = ReadableGuessColour(background);
  QVERIFY2(ContrastRatio(colour, background) >= 4.5,
           qPrintable(QString::number(ContrastRatio(colour, background))));
  QCOMPARE(colour == kGuess, keeps);
  if (keeps) return;
  QVERIFY(std::abs(colour.toHsl().hslHueF() - kGuess.toHsl().hslHueF()) < 0.01);
  QVERIFY(std::abs(colour.toHsl().hslSaturationF() - kGuess.toHsl().hslSaturationF()) < 0.05);
  // The nearest such red: a little closer to the guess colour is no longer readable.
  const float lightness = colour.toHsl().lightnessF();
  const float original = kGuess.toHsl().lightnessF();
  const float closer = std::clamp(lightness + (original > lightness ? 0.02f : -0.02f), 0.0f, 1.0f);
  const QColor nearer =
      QColor::fromHslF(kGuess.toHsl().hslHueF(), kGuess.toHsl().hslSaturationF(), closer);
  QVERIFY(ContrastRatio(nearer, background) < 4.5);
  // Lighter on a background darker than the guess colour.
  if (RelativeLuminance(background) < RelativeLuminance(kGuess)) QVERIFY(lightness > original);
}

// A list already on screen takes the new colours when the palette changes: background, and
// a guess colour readable on it.
void TestSpellList::paletteChangeRecoloursShownList() {
  QFont large = list->font();
  large.setPixelSize(40);
  list->setFont(large);
  list->resize(400, 200);
  ShowNext(list.get(), Book(kBegunByF), "?", "S");  // every gesture made is a guess
  QCOMPARE(list->LineRuns(0)[1].style, kr::RunStyle::Guessed);

  const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
  const struct {
    const char* name;
    QPalette palette;
  } palettes[] = {
      {"light", fusion->standardPalette()},
      {"dark", DarkPalette()},
      {"light again", fusion->standardPalette()},
  };
  for (const auto& p : palettes) {
    QApplication::setPalette(p.palette);
    const QColor face = p.palette.color(QPalette::Button);
    QTRY_COMPARE(list->palette().color(QPalette::Button), face);
    const QColor guess = list->RunColour(kr::RunStyle::Guessed);
    QCOMPARE(guess, ReadableGuessColour(face));
    QVERIFY2(ContrastRatio(guess, face) >= 4.5, p.name);
    QCOMPARE(list->RunColour(kr::RunStyle::Made), p.palette.color(QPalette::Text));

    // What the user sees: the new face behind the text, the guesses in the new colour, and
    // nothing left in the colour of before.
    const QImage image = list->viewport()->grab().toImage();
    QCOMPARE(image.pixelColor(image.width() - 2, image.height() - 2), face);
    QVERIFY2(PixelsNear(image, guess, 8) > 20, p.name);
    if (guess != kGuess) QCOMPARE(PixelsNear(image, kGuess, 8), 0);
  }
  QCOMPARE(list->RunColour(kr::RunStyle::Guessed), kGuess);
}

// The widest line found from what is kept per spell is the widest of the lines measured one
// by one, over random books and histories (some gestures and names not plain ASCII), in a
// bold font that widens some letters much more than others.
void TestSpellList::widestLineIsTheWidestMeasured() {
  const CListMetrics metrics(list->font());
  static const char* const kGestures[] = {"F", "P", "S", "W", "D",       "C",
                                          "c", "w", "I", "M", "\xc3\xa4"};
  static const char* const kNames[] = {"i", "Wm", "Fireball", "\xe4\xb8\xad", " - ", "lll"};
  static const char kTurns[] = "FPSWDC?";
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    kr::CSpellBook::Builder built;
    for (int i = 0; i < 25; ++i) {
      std::string gestures;
      for (auto n = 1 + random() % 7; n > 0; --n) gestures += kGestures[random() % 10];
      if (random() % 40 == 0) gestures += kGestures[10];
      std::string name;
      for (auto n = random() % 4; n > 0; --n) name += kNames[random() % std::size(kNames)];
      built.AddSpell(gestures, name);
    }
    const auto book = std::make_shared<kr::CSpellBook>(built.Build());
    std::string left;
    std::string right;
    for (auto n = random() % 8; n > 0; --n) left += kTurns[random() % (sizeof kTurns - 1)];
    for (auto n = random() % 8; n > 0; --n) right += kTurns[random() % (sizeof kTurns - 1)];
    const kr::HistoryAnalysis analysis = kr::AnalyzeHistories(*book, left, right, true);
    const auto shown = std::make_shared<const CListBook>(book);
    for (const kr::CSpellMatchList* matches : {&analysis.left.next, &analysis.left.finished}) {
      const MatchLines lines{shown, *matches};
      std::vector<kr::MatchLine> core;
      for (const kr::SpellMatch& match : matches->spells)
        core.emplace_back(book->spells()[match.spell], match.matched, matches->history,
                          matches->otherHistory);
      qreal measured = 0;
      for (const kr::MatchLine& line : core)
        measured = std::max(measured, metrics.LineWidth(ToListLine(line)));
      // Twice: measured, then from what the book keeps of its spells.
      QCOMPARE(metrics.WidestMatchLine(lines), metrics.WidestMatchLine(lines));
      const qreal widest = metrics.WidestMatchLine(lines);
      QVERIFY2(std::abs(widest - measured) < 0.01,
               qPrintable(QString("%1 against %2 for '%3' '%4'")
                              .arg(widest)
                              .arg(measured)
                              .arg(left.c_str(), right.c_str())));
      // The text and lengths that the content gives without drawing (for the printout, the
      // clipboard and the screen reader) are those of the core's lines, as drawn.
      CListContent content;
      content.SetMatches(lines);
      QString expected;
      for (std::size_t i = 0; i < core.size(); ++i) {
        const QString line = FromUtf8(core[i].Text());
        QCOMPARE(content.LineText(i) + QLatin1Char('\n'), line);
        QCOMPARE(content.LineLength(i), content.LineText(i).size());
        expected += line;
      }
      QCOMPARE(content.Text(), expected);
    }
  }
}

void TestSpellList::widthsAreQtsOwn_data() {
  QTest::addColumn<QFont>("font");
  const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  QFont unshaped = system;
  unshaped.setStyleStrategy(QFont::PreferNoShaping);
  QTest::newRow("unshaped, as the panel sets it") << unshaped;
  QFont large = unshaped;
  large.setPointSizeF(unshaped.pointSizeF() * 2.5);
  QTest::newRow("unshaped, large") << large;
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setStyleStrategy(QFont::PreferNoShaping);
  QTest::newRow("unshaped, fixed pitch") << fixed;
  QTest::newRow("shaped") << system;
  QFont letters = unshaped;
  letters.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
  QTest::newRow("letter spacing in pixels") << letters;
  QFont percent = unshaped;
  percent.setLetterSpacing(QFont::PercentageSpacing, 120);
  QTest::newRow("letter spacing in percent") << percent;
  QFont hundred = unshaped;
  hundred.setLetterSpacing(QFont::PercentageSpacing, 100);
  QTest::newRow("letter spacing of 100 percent: none") << hundred;
  QFont words = unshaped;
  words.setWordSpacing(3);
  QTest::newRow("word spacing") << words;
}

// Whatever spaces the font's text, each style measures text as Qt lays it out in that style's
// font, printable ASCII (which a table may measure) as other text.
void TestSpellList::widthsAreQtsOwn() {
  QFETCH(QFont, font);
  const CListMetrics metrics(font);
  QString printable;
  for (char16_t c = 0x20; c < 0x7f; ++c) printable += QChar(c);
  const QString texts[] = {printable,
                           "ffi fl AV To Wa",
                           "12: ",
                           " ",
                           "FSSDD - Fireball",
                           QString::fromUtf8("Gr\xc3\xbc\xc3\x9f"
                                             "e - \xe4\xb8\xad")};
  for (const kr::RunStyle style : {kr::RunStyle::Plain, kr::RunStyle::Made}) {
    const QFontMetricsF qt(metrics.Font(style));
    for (const QString& text : texts) {
      // Twice: measured, then from what was kept.
      for (int round = 0; round < 2; ++round)
        QVERIFY2(std::abs(metrics.Advance(text, style) - qt.horizontalAdvance(text)) < 0.01,
                 qPrintable(QString("'%1': %2 against %3")
                                .arg(text)
                                .arg(metrics.Advance(text, style))
                                .arg(qt.horizontalAdvance(text))));
    }
  }
}

void TestSpellList::scrollRangesCoverEveryLine_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("ASCII") << "Summon Giant";
  QTest::newRow("Cyrillic") << QString::fromUtf8("Призыв великана");
  QTest::newRow("Chinese") << QString::fromUtf8("召唤巨人召唤巨人召唤巨人");
  QTest::newRow("Arabic, right to left") << QString::fromUtf8("استدعاء العملاق");
  QTest::newRow("combining marks") << QString::fromUtf8("Zu\xcc\x88ge ga\xcc\x88hn");
  QTest::newRow("emoji") << QString::fromUtf8("\xf0\x9f\x94\xa5\xf0\x9f\x94\xa5 Fire");
}

// Whatever the script of the names, the last line can be scrolled into view and the end of
// the longest line too, without the ranges growing past them.
void TestSpellList::scrollRangesCoverEveryLine() {
  QFETCH(QString, name);
  Spells spells;
  for (int i = 0; i < 40; ++i) {
    std::string gestures = i % 2 ? "FW" : "FD";
    spells.push_back({gestures.append(std::size_t(i % 5), 'S'), "Spell"});
  }
  // The widest line is neither first nor last.
  spells.push_back({"FPPWW", name.repeated(6).toStdString()});
  ShowNext(list.get(), Book(spells), "F", "");
  QCOMPARE(list->LineCount(), spells.size() + 1);

  std::size_t widestLine = 0;
  qreal widest = 0;
  const auto measure = [&] {
    widest = 0;
    for (std::size_t line = 0; line < list->LineCount(); ++line) {
      qreal width = 0;
      for (const ListRun& run : list->LineRuns(line))
        width += QFontMetricsF(list->RunFont(run.style)).horizontalAdvance(run.text);
      if (width > widest) {
        widest = width;
        widestLine = line;
      }
    }
  };
  measure();
  QVERIFY(widestLine > 0 && widestLine + 2 < list->LineCount());

  QScrollBar* horizontal = list->horizontalScrollBar();
  QScrollBar* vertical = list->verticalScrollBar();
  QTRY_VERIFY(horizontal->isVisible() && vertical->isVisible());
  const auto coversWidest = [&] {
    const qreal content = horizontal->maximum() + horizontal->pageStep();
    return content >= widest + 8 && content <= widest + 12;
  };
  QVERIFY2(
      coversWidest(),
      qPrintable(
          QString("%1 for %2").arg(horizontal->maximum() + horizontal->pageStep()).arg(widest)));

  horizontal->setValue(horizontal->maximum());
  vertical->setValue(vertical->maximum());
  const CSpellList::Position end{widestLine, list->LineRuns(widestLine).size() > 0
                                                 ? LineText(list->LineRuns(widestLine)).size()
                                                 : 0};
  QVERIFY(list->CharacterRect(end).left() < list->viewport()->width());
  const CSpellList::Position last{list->LineCount() - 1, 0};
  QVERIFY(list->CharacterRect(last).bottom() < list->viewport()->height());
  QVERIFY(list->CharacterRect({0, 0}).bottom() < 0);  // scrolled away at the top

  // A larger font for lines already shown: the widest line is measured again.
  QFont larger = list->font();
  larger.setPointSizeF(larger.pointSizeF() * 2);
  const qreal before = widest;
  list->setFont(larger);
  measure();
  QVERIFY(widest > before * 1.5);
  QTRY_VERIFY2(
      coversWidest(),
      qPrintable(
          QString("%1 for %2").arg(horizontal->maximum() + horizontal->pageStep()).arg(widest)));
}

// The window's picture of each bar, after contents whose lengths change by a line, a few lines
// and many, and widths by a character, is what the bar draws now; and a bar shows just when
// needed.
void TestSpellList::scrollBarsShowTheirRanges() {
  list->resize(200, 160);
  const struct {
    int lines;
    int nameLength;
  } steps[] = {{30, 20},  {31, 20},  {31, 21},  {32, 21}, {60, 40}, {61, 40}, {300, 40},
               {301, 41}, {302, 41}, {300, 40}, {30, 20}, {5, 5},   {30, 60}, {31, 61}};
  for (const auto& step : steps) {
    Spells spells;
    for (int i = 0; i < step.lines; ++i)
      spells.push_back({"FW", std::string(std::size_t(step.nameLength), char('a' + i % 26))});
    ShowNext(list.get(), Book(spells), "F", "");
    QApplication::processEvents();
    for (QScrollBar* bar : {list->verticalScrollBar(), list->horizontalScrollBar()}) {
      QCOMPARE(bar->isVisible(), bar->maximum() > 0);
      if (!bar->isVisible()) continue;
      const QPoint at = bar->mapTo(list.get(), QPoint(0, 0));
      const QImage shown =
          list->screen()
              ->grabWindow(list->winId(), at.x(), at.y(), bar->width(), bar->height())
              .toImage()
              .convertToFormat(QImage::Format_RGB32);
      const QImage drawn = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
      QVERIFY2(shown == drawn,
               qPrintable(QString("%1 lines of %2 characters, %3 bar")
                              .arg(step.lines)
                              .arg(step.nameLength)
                              .arg(bar == list->verticalScrollBar() ? "vertical" : "horizontal")));
    }
  }
}

// Names in any script and invalid UTF-8 show as the text the core's bytes decode to, with
// the same styles, and measure the same as they are drawn.
void TestSpellList::textOutsideLatin1() {
  const std::string names[] = {
      "\xe4\xb8\xad\xe6\x96\x87",          // 中文
      "\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a",  // عربي
      "bad \xff\xfe bytes \xc3",           // invalid sequences
      "\xf0\x9f\x94\xa5 and e\xcc\x81",    // 🔥 and a combining accent
  };
  Spells spells;
  for (const std::string& name : names) spells.push_back({"FP", name});
  spells.push_back({"F\xc3\xa4", "gestures not ASCII"});
  const auto book = Book(spells);
  ShowNext(list.get(), book, "F", "");

  QString expected;
  const auto utf8 = [](std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
  };
  for (const kr::SpellView spell : book->spells())
    expected += QStringLiteral("1: F ") + utf8(spell.gestures().substr(1)) + " - " +
                utf8(spell.name()) + "\n";
  QCOMPARE(list->toPlainText(), expected);
  QVERIFY(expected.contains(QChar::ReplacementCharacter));
  for (std::size_t line = 0; line + 1 < list->LineCount(); ++line) {
    const ListLine runs = list->LineRuns(line);
    QCOMPARE(runs.size(), std::size_t(3));
    QCOMPARE(runs[1], (ListRun{"F", kr::RunStyle::Made}));
  }
  QCOMPARE(list->CharacterCount(), expected.size());
  // Each name is drawn: its part of each line's row is not all background.
  const QImage image = list->viewport()->grab().toImage();
  const QColor face = list->palette().color(QPalette::Button);
  for (std::size_t line = 0; line + 1 < list->LineCount(); ++line) {
    const QRect name = list->CharacterRect({line, 9}).united(
        list->CharacterRect({line, LineText(list->LineRuns(line)).size() - 1}));
    int inked = 0;
    for (int y = name.top(); y <= name.bottom(); ++y)
      for (int x = name.left(); x <= std::min(name.right(), image.width() - 1); ++x)
        if (image.pixelColor(x, y) != face) ++inked;
    QVERIFY2(inked > 10, qPrintable(LineText(list->LineRuns(line))));
  }
}

// Every match line ends in a line break, so that the text ends in an empty line, where the
// caret can go; a cleared list holds that line alone.
void TestSpellList::linesEndInBreaks() {
  ShowNext(list.get(), Book({{"FFF", "Paralysis"}, {"FSSDD", "Fireball"}}), "F", "");
  QCOMPARE(list->toPlainText(), QString("1: F FF - Paralysis\n1: F SSDD - Fireball\n"));
  QCOMPARE(list->LineCount(), std::size_t(3));
  QCOMPARE(list->LineRuns(2), ListLine());
  list->selectAll();
  QCOMPARE(list->CaretPosition(), (CSpellList::Position{2, 0}));
  QCOMPARE(list->selectedText(), list->toPlainText());
  list->clear();
  QCOMPARE(list->toPlainText(), QString());
  QCOMPARE(list->LineCount(), std::size_t(1));
  QVERIFY(!list->hasSelectedText());
}

void TestSpellList::mouseSelection() {
  ShowNext(list.get(), Book(kBegunByF), "F", "");
  const QStringList lines = list->toPlainText().split('\n');
  QWidget* view = list->viewport();
  // Just right of a character's left edge: the boundary before it.
  const auto at = [this](std::size_t line, qsizetype column) {
    return list->CharacterRect({line, column}).topLeft() + QPoint(1, 2);
  };
  const QPoint lineStart = at(0, 0);
  const QPoint secondLine = at(1, 4);

  // A drag from the start of the first line to the fifth character of the second.
  QTest::mousePress(view, Qt::LeftButton, {}, lineStart);
  QMouseEvent move(QEvent::MouseMove, secondLine, view->mapToGlobal(secondLine), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view, &move);
  QTest::mouseRelease(view, Qt::LeftButton, {}, secondLine);
  QCOMPARE(list->selectedText(), lines[0] + "\n" + lines[1].left(4));

  // Shift+click extends the same selection to the middle of the third line.
  const QPoint thirdLine = at(2, 2);
  QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, thirdLine);
  QCOMPARE(list->selectedText(), lines[0] + "\n" + lines[1] + "\n" + lines[2].left(2));

  // A plain click starts afresh.
  QTest::mouseClick(view, Qt::LeftButton, {}, secondLine);
  QVERIFY(!list->hasSelectedText());
  QCOMPARE(list->CaretPosition(), (CSpellList::Position{1, 4}));

  // A double click selects the word under the pointer.
  const QPoint inName = list->CharacterRect({0, 11}).center();
  QTest::mouseDClick(view, Qt::LeftButton, {}, inName);
  QCOMPARE(list->selectedText(), QString("Paralysis"));
}

void TestSpellList::keyboardSelection() {
  ShowNext(list.get(), Book(kBegunByF), "F", "");
  const QStringList lines = list->toPlainText().split('\n');
  list->setFocus();

  // Each step's selection; null where it depends on the widths of the lines.
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString selected;
  } steps[] = {
      {Qt::Key_Right, Qt::ShiftModifier, lines[0].left(1)},
      {Qt::Key_End, Qt::ShiftModifier, lines[0]},
      {Qt::Key_Down, Qt::ShiftModifier, QString()},
      {Qt::Key_End, Qt::ShiftModifier, lines[0] + "\n" + lines[1]},
      {Qt::Key_Left, Qt::ShiftModifier, lines[0] + "\n" + lines[1].chopped(1)},
      {Qt::Key_Home, Qt::NoModifier, ""},
      {Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, lines[1] + "\n" + lines[2] + "\n"},
      {Qt::Key_Up, Qt::NoModifier, ""},
      {Qt::Key_A, Qt::ControlModifier, list->toPlainText()},
  };
  for (const auto& step : steps) {
    QTest::keyClick(list.get(), step.key, step.modifiers);
    if (!step.selected.isNull()) QCOMPARE(list->selectedText(), step.selected);
  }
  QCOMPARE(list->CaretPosition(), (CSpellList::Position{list->LineCount() - 1, 0}));
}

void TestSpellList::contextMenuCopiesAndSelectsAll() {
  ShowNext(list.get(), Book(kBegunByF), "F", "");
  QGuiApplication::clipboard()->setText("before");

  const std::unique_ptr<QMenu> menu(list->createStandardContextMenu());
  const QList<QAction*> actions = menu->actions();
  QCOMPARE(actions.size(), 2);
  QCOMPARE(actions[0]->text(), QString("&Copy"));
  QVERIFY(actions[1]->text().startsWith("Select All"));
  QVERIFY(!actions[0]->isEnabled());  // nothing selected yet
  QVERIFY(actions[1]->isEnabled());

  // Through the menu as the user opens it: Select All, then Copy.
  const auto choose = [this](int index) {
    QTimer::singleShot(0, [index] {
      auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QVERIFY(popup);
      QAction* action = popup->actions()[index];
      QVERIFY(action->isEnabled());
      popup->setActiveAction(action);
      QTest::keyClick(popup, Qt::Key_Return);
    });
    const QPoint at = list->viewport()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &event);
  };
  choose(1);
  QCOMPARE(list->selectedText(), list->toPlainText());
  choose(0);
  QCOMPARE(QGuiApplication::clipboard()->text(), list->toPlainText());
}

void TestSpellList::accessibleText() {
  ShowNext(list.get(), Book(kBegunByF), "?", "S");
  const QString text = list->toPlainText();
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(list.get());
  QVERIFY(accessible);
  QCOMPARE(accessible->role(), QAccessible::EditableText);
  QVERIFY(accessible->state().readOnly);
  QVERIFY(accessible->state().multiLine);
  QCOMPARE(accessible->text(QAccessible::Value), text);

  QAccessibleTextInterface* textInterface = accessible->textInterface();
  QVERIFY(textInterface);
  QCOMPARE(textInterface->characterCount(), int(text.size()));
  QCOMPARE(textInterface->text(0, int(text.size())), text);
  const int second = int(text.indexOf('\n')) + 1;
  QCOMPARE(textInterface->text(second, second + 3), text.mid(second, 3));

  // Lines come with their break; there is none before the first.
  int start = -1;
  int end = -1;
  const QString firstLine = text.left(second);
  QCOMPARE(textInterface->textAtOffset(2, QAccessible::LineBoundary, &start, &end), firstLine);
  QCOMPARE(start, 0);
  QCOMPARE(end, second);
  QCOMPARE(textInterface->textAfterOffset(2, QAccessible::LineBoundary, &start, &end),
           text.mid(second, text.indexOf('\n', second) + 1 - second));
  QCOMPARE(textInterface->textBeforeOffset(2, QAccessible::LineBoundary, &start, &end), QString());

  // The guessed first gesture is bold and in the guess colour; the count before it is plain.
  QVERIFY(textInterface->attributes(0, &start, &end).isEmpty());
  QCOMPARE(start, 0);
  const QString guessed = textInterface->attributes(3, &start, &end);
  QVERIFY2(guessed.contains("font-weight:bold") && guessed.contains("rgb(170,17,34)"),
           qPrintable(guessed));
  QCOMPARE(start, 3);
  QCOMPARE(end, 4);

  // Selection and caret, both ways.
  textInterface->setSelection(0, 3, second + 2);
  QCOMPARE(list->selectedText(), text.mid(3, second + 2 - 3));
  QCOMPARE(textInterface->selectionCount(), 1);
  textInterface->selection(0, &start, &end);
  QCOMPARE(start, 3);
  QCOMPARE(end, second + 2);
  textInterface->setCursorPosition(second);
  QCOMPARE(list->CaretPosition(), (CSpellList::Position{1, 0}));
  QCOMPARE(textInterface->cursorPosition(), second);
  QCOMPARE(textInterface->selectionCount(), 0);
  const QPoint third = list->CharacterRect({1, 2}).topLeft() + QPoint(1, 2);
  QCOMPARE(textInterface->offsetAtPoint(list->viewport()->mapToGlobal(third)), second + 2);
}

QTEST_MAIN(TestSpellList)
#include "test_spell_list.moc"
