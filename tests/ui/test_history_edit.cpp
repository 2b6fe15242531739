#include <QAction>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>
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

QTEST_MAIN(TestHistoryEdit)
#include "test_history_edit.moc"
