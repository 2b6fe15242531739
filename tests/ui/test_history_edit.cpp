#include <QAction>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>
#include <memory>
#include <string>

#include "command_ids.h"
#include "history_edit.h"
#include "kr/gestures.h"
#include "kr/matching.h"
#include "ui_test_support.h"

namespace {

const QString kClef = QString::fromUtf8("\U0001D11E");  // a surrogate pair

// `text` typed one character at a time, a surrogate pair as the one key it is.
void Type(QLineEdit* field, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
    i += n - 1;
  }
}

}  // namespace

class TestHistoryEdit : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void typingAtTheEndOfAFullField_data();
  void typingAtTheEndOfAFullField();
  void eachKeyIsOneChangeAndOneRefresh();
  void tenKeysAfterALongPaste();
  void keysThatTypeNothingDropNothing();
  void typingElsewhereInAFullField();
  void inputMethodTextAtTheEnd();
  void newestCharactersOfUtf8();
  void contextMenuIsTheLineEdits_data();
  void contextMenuIsTheLineEdits();
  void pasteKeyAsksTheWindow();
  void selectionTextIsTyped_data();
  void selectionTextIsTyped();

 private:
  CSpellPanel& Panel() { return fixture.Panel(); }
  // The left field holding `text`, focused, the cursor at its end.
  QLineEdit* FocusedLeftField(const QString& text);

  AppFixture fixture;
};

void TestHistoryEdit::init() { QVERIFY(fixture.Start()); }

void TestHistoryEdit::cleanup() { fixture.Stop(); }

QLineEdit* TestHistoryEdit::FocusedLeftField(const QString& text) {
  QLineEdit* field = Panel().leftHistoryEdit;
  field->setText(text);
  field->setFocus();
  if (!QTest::qWaitFor([field] { return QApplication::focusWidget() == field; })) return nullptr;
  field->end(false);
  return field;
}

void TestHistoryEdit::typingAtTheEndOfAFullField_data() {
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("after");

  const QString w(4096, QLatin1Char('W'));
  QTest::newRow("full, two keys") << w << "FP" << w.right(4094) + "FP";
  QTest::newRow("one short of full, two keys")
      << QString(4095, QLatin1Char('S')) << "DD" << QString(4094, QLatin1Char('S')) + "DD";
  QTest::newRow("a whole turn's worth of keys")
      << w << "WFPSDC>-B?" << w.right(4086) + "WFPSDC>-B?";
  // The oldest character is half of a pair: the whole pair goes.
  QTest::newRow("surrogate pair at the front")
      << kClef + w.right(4094) << "F" << w.right(4094) + "F";
  QTest::newRow("surrogate pair typed into a full field") << w << kClef << w.right(4094) + kClef;
  // Room for half of it only: the field takes all of it, never half.
  QTest::newRow("surrogate pair typed with room for one unit")
      << w.right(4095) << kClef << w.right(4094) + kClef;
}

// The newest turns are the ones that count: typed at the end of a full field, they stay,
// the oldest make room, as for a long paste, and the cursor stays at the end.
void TestHistoryEdit::typingAtTheEndOfAFullField() {
  QFETCH(QString, before);
  QFETCH(QString, typed);
  QFETCH(QString, after);

  fixture.Frame().Action(kr::cmd::ID_VIEW_GESTURECOUNT)->trigger();
  QLineEdit* field = FocusedLeftField(before);
  QVERIFY(field);
  QCOMPARE(field->maxLength(), 4096);
  Type(field, typed);

  QCOMPARE(field->text(), after);
  QCOMPARE(field->cursorPosition(), after.size());
  QVERIFY(!field->hasSelectedText());
  QCOMPARE(Panel().leftStatusLine->text(),
           QString::fromStdString(kr::StatusLine("Left Hand", after.toStdString())));
}

// No key shows a field without its oldest characters and without the key: the analysis runs
// once per key, on the new text.
void TestHistoryEdit::eachKeyIsOneChangeAndOneRefresh() {
  const QString full = QString(4093, QLatin1Char('W')) + "SFP";
  QLineEdit* field = FocusedLeftField(full);
  QVERIFY(field);
  QSignalSpy changes(field, &QLineEdit::textChanged);
  Type(field, "D");
  QCOMPARE(changes.size(), 1);
  QCOMPARE(changes.front().front().toString(), full.right(4095) + "D");

  const std::string left = field->text().toStdString();
  const std::string right = Panel().rightHistoryEdit->text().toStdString();
  const kr::CSpellBook& book = *fixture.app->currentSpellBook;
  QCOMPARE(ShownText(Panel().leftNextList),
           ExpectedText(book, kr::FindSpellsInProgress(book, left, right)));
}

// A paste longer than the field, then the next turns typed: they all arrive.
void TestHistoryEdit::tenKeysAfterALongPaste() {
  const QString pasted = QString("WFPSD").repeated(1000);
  QGuiApplication::clipboard()->setText("Left: " + pasted + "\r\nRight: S\r\n");
  QLineEdit* field = FocusedLeftField("B");
  QVERIFY(field);
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(field->text(), pasted.right(4096));

  QTest::keyClicks(field, "SWDPFSSDPW");
  QCOMPARE(field->text(), pasted.right(4086) + "SWDPFSSDPW");
  QCOMPARE(field->cursorPosition(), 4096);
}

void TestHistoryEdit::keysThatTypeNothingDropNothing() {
  const QString full = QString(4095, QLatin1Char('W')) + "P";
  QLineEdit* field = FocusedLeftField(full);
  QVERIFY(field);
  for (const Qt::Key key : {Qt::Key_Right, Qt::Key_End, Qt::Key_Shift, Qt::Key_Escape}) {
    QTest::keyClick(field, key);
    QCOMPARE(field->text(), full);
  }
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);  // selects all
  QTest::keyClick(field, Qt::Key_End);
  QCOMPARE(field->text(), full);
  QTest::keyClick(field, Qt::Key_Backspace);
  QCOMPARE(field->text(), full.chopped(1));
}

// Away from the end, or over a selection, a full field types as any line edit does.
void TestHistoryEdit::typingElsewhereInAFullField() {
  const QString full = QString(4095, QLatin1Char('W')) + "P";
  QLineEdit* field = FocusedLeftField(full);
  QVERIFY(field);
  QTest::keyClick(field, Qt::Key_Home);
  QTest::keyClicks(field, "F");
  QCOMPARE(field->text(), full);
  QCOMPARE(field->cursorPosition(), 0);

  QTest::keyClick(field, Qt::Key_End);
  QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClicks(field, "S");
  QCOMPARE(field->text(), full.chopped(1) + "S");
}

void TestHistoryEdit::inputMethodTextAtTheEnd() {
  const QString full(4096, QLatin1Char('W'));
  QLineEdit* field = FocusedLeftField(full);
  QVERIFY(field);
  QInputMethodEvent commit;
  commit.setCommitString("FS");
  QApplication::sendEvent(field, &commit);
  QCOMPARE(field->text(), full.right(4094) + "FS");
  QCOMPARE(field->cursorPosition(), 4096);
}

// The end of a UTF-8 history, converted no further than needed, is the end of the whole.
void TestHistoryEdit::newestCharactersOfUtf8() {
  const QString mixed = QString::fromUtf8("W\u00e9\u2192") + kClef;  // 1, 2, 3 and 4 bytes
  for (const QString& history : {mixed.repeated(3000), "B" + mixed.repeated(3000), QString("WF"),
                                 kClef.repeated(2500), QString()}) {
    const std::string utf8 = history.toStdString();
    for (const qsizetype length : {0, 1, 2, 5, 4096}) {
      const QString expected = NewestCharacters(history, length);
      QCOMPARE(NewestCharacters(std::string_view(utf8), length), expected);
      QVERIFY(expected.size() <= length);
      QVERIFY(expected.isEmpty() || !expected.front().isLowSurrogate());
      QVERIFY(history.endsWith(expected));
    }
  }
}

void TestHistoryEdit::contextMenuIsTheLineEdits_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("typed");  // at the end, after the text is set: something to undo
  QTest::addColumn<bool>("undone");
  QTest::addColumn<int>("selectionStart");  // -1: nothing selected
  QTest::addColumn<int>("selectionLength");
  QTest::addColumn<QString>("clipboard");

  QTest::newRow("empty") << ""
                         << "" << false << -1 << 0 << "";
  QTest::newRow("text, nothing selected") << "BWF"
                                          << "" << false << -1 << 0 << "";
  QTest::newRow("part selected") << "BWF"
                                 << "" << false << 1 << 1 << "";
  QTest::newRow("all selected") << "BWF"
                                << "" << false << 0 << 3 << "";
  QTest::newRow("typed into") << "BWF"
                              << "PS" << false << -1 << 0 << "";
  QTest::newRow("typed into and undone") << "BWF"
                                         << "PS" << true << -1 << 0 << "";
  QTest::newRow("text on the clipboard") << "BWF"
                                         << "" << false << 0 << 2 << "W F P";
}

// The field's menu is the one a line edit of the same window shows, item by item, but for
// Paste, which is always there to pick.
void TestHistoryEdit::contextMenuIsTheLineEdits() {
  QFETCH(QString, text);
  QFETCH(QString, typed);
  QFETCH(bool, undone);
  QFETCH(int, selectionStart);
  QFETCH(int, selectionLength);
  QFETCH(QString, clipboard);

  // Each in the state of the row, focused: a line edit that loses the focus deselects.
  const auto prepare = [&](QLineEdit* edit) {
    edit->setText(text);
    edit->setFocus();
    if (!QTest::qWaitFor([edit] { return QApplication::focusWidget() == edit; })) return false;
    edit->end(false);
    QTest::keyClicks(edit, typed);
    if (undone) edit->undo();
    if (selectionStart >= 0) edit->setSelection(selectionStart, selectionLength);
    return true;
  };
  QGuiApplication::clipboard()->setText(clipboard);
  const auto plain = std::make_unique<QLineEdit>(&Panel());
  plain->show();
  QVERIFY(prepare(plain.get()));
  const std::unique_ptr<QMenu> qts(plain->createStandardContextMenu());
  auto* field = static_cast<CHistoryEdit*>(Panel().leftHistoryEdit);
  QVERIFY(prepare(field));
  QCOMPARE(field->text(), plain->text());
  const std::unique_ptr<QMenu> ours(field->createStandardContextMenu());

  const QList<QAction*> items = ours->actions();
  const QList<QAction*> expected = qts->actions();
  QCOMPARE(items.size(), expected.size());
  for (qsizetype i = 0; i < items.size(); ++i) {
    QCOMPARE(items[i]->text(), expected[i]->text());
    QCOMPARE(items[i]->isSeparator(), expected[i]->isSeparator());
    if (items[i]->text().startsWith("&Paste"))
      QVERIFY(items[i]->isEnabled());
    else
      QVERIFY2(items[i]->isEnabled() == expected[i]->isEnabled(), qPrintable(items[i]->text()));
  }
  // The window's commands take Ctrl+V, Ctrl+C, Ctrl+X and Ctrl+Z: those items show no key.
  QVERIFY(std::any_of(items.begin(), items.end(),
                      [](const QAction* item) { return item->text() == "&Paste"; }));
  QVERIFY(std::any_of(items.begin(), items.end(),
                      [](const QAction* item) { return item->text().startsWith("Select All\t"); }));

  // Paste asks the window, whose import finds no page here; the field takes no text itself.
  QSignalSpy pastes(field, &CHistoryEdit::pasteRequested);
  for (QAction* item : items)
    if (item->text().startsWith("&Paste")) item->trigger();
  QCOMPARE(pastes.size(), 1);
  QCOMPARE(field->text(), plain->text());
}

// A Paste key in the field is the window's Paste: the field takes no text of its own.
void TestHistoryEdit::pasteKeyAsksTheWindow() {
  QLineEdit* field = FocusedLeftField("BW");
  QVERIFY(field);
  QGuiApplication::clipboard()->setText("F P S");
  QSignalSpy pastes(static_cast<CHistoryEdit*>(field), &CHistoryEdit::pasteRequested);
  QTest::sendKeyEvent(QTest::Click, field, Qt::Key_Paste, QString(), Qt::NoModifier);
  QCOMPARE(pastes.size(), 1);
  QCOMPARE(field->text(), QString("BW"));
}

void TestHistoryEdit::selectionTextIsTyped_data() {
  QTest::addColumn<QString>("before");
  QTest::addColumn<int>("cursor");  // -1: at the end
  QTest::addColumn<QByteArray>("selection");
  QTest::addColumn<QString>("after");
  QTest::addColumn<int>("cursorAfter");  // -1: at the end

  const QString w(4096, QLatin1Char('W'));
  QTest::newRow("at the end") << "BW" << -1 << QByteArray("FP") << "BWFP" << -1;
  QTest::newRow("at the start") << "BW" << 0 << QByteArray("S") << "SBW" << 1;
  QTest::newRow("in the middle") << "BW" << 1 << QByteArray("DD") << "BDDW" << 3;
  QTest::newRow("up to the first CR LF")
      << "B" << -1 << QByteArray("W F\r\nLeft: P\r\n") << "BW F" << -1;
  QTest::newRow("up to the first LF") << "B" << -1 << QByteArray("SD\nPP") << "BSD" << -1;
  QTest::newRow("a line break first") << "B" << -1 << QByteArray("\r\nWFP") << "B" << -1;
  QTest::newRow("control characters left out")
      << "B" << -1 << QByteArray("W\tF\x1b[1mP\x7f\xc2\x9bS\xc2\xa0") << "BWF[1mPS\u00a0" << -1;
  QTest::newRow("a full field at its end")
      << w << -1 << QByteArray("FP") << w.right(4094) + "FP" << -1;
  QTest::newRow("longer than the field")
      << "B" << -1 << QByteArray(5000, 'S') + "FP" << QString(4094, QLatin1Char('S')) + "FP" << -1;
  QTest::newRow("a full field elsewhere") << w << 0 << QByteArray("FP") << w << 0;
  QTest::newRow("room for part of it elsewhere")
      << w.right(4094) << 0 << QByteArray("SDP") << "SD" + w.right(4094) << 2;
  // The oldest character is half of a pair: the whole pair goes.
  QTest::newRow("a surrogate pair at the front of a full field")
      << kClef + w.right(4094) << -1 << QByteArray("F") << w.right(4094) + "F" << -1;
}

// A middle click's text goes in as if typed at the cursor: one line, the keys' characters,
// the field's room, and one change for the analysis.
void TestHistoryEdit::selectionTextIsTyped() {
  QFETCH(QString, before);
  QFETCH(int, cursor);
  QFETCH(QByteArray, selection);
  QFETCH(QString, after);
  QFETCH(int, cursorAfter);

  auto* field = static_cast<CHistoryEdit*>(FocusedLeftField(before));
  QVERIFY(field);
  if (cursor >= 0) field->setCursorPosition(cursor);
  QSignalSpy changes(field, &QLineEdit::textChanged);
  field->InsertSelectionText(selection.toStdString());

  QCOMPARE(field->text(), after);
  QCOMPARE(field->cursorPosition(), cursorAfter < 0 ? after.size() : cursorAfter);
  QCOMPARE(changes.size(), after == before ? 0 : 1);
  const std::string left = field->text().toStdString();
  const std::string right = Panel().rightHistoryEdit->text().toStdString();
  const kr::CSpellBook& book = *fixture.app->currentSpellBook;
  QCOMPARE(ShownText(Panel().leftNextList),
           ExpectedText(book, kr::FindSpellsInProgress(book, left, right)));
}

QTEST_MAIN(TestHistoryEdit)
#include "test_history_edit.moc"
