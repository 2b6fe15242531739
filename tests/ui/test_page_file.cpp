/*
 * Checks the words PageFileReason gives for an error code, and what ReadPageFileText returns and
 * reports for files on disk. The first tests build error codes by hand; the later ones create the
 * file, folder or gap in a new temporary folder, so that the system itself raises the error. The
 * functions ending in _data fill a table, and the test of the same name runs once for each row.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>
#include <string>
#include <system_error>

#include "kr/page_reader.h"
#include "page_file.h"
#include "translations.h"

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

// QtTest stores table cells as QVariant, so the type must be known to the meta-type system before
// addColumn and QFETCH use it.
Q_DECLARE_METATYPE(std::errc)

// Why a page file cannot be read: kr's own words for the common causes, in the user's
// language, and the system's for the rest.
class TestPageFile : public QObject {
  Q_OBJECT

 private slots:
  void reasons_data();
  void reasons();
  void otherCausesInTheSystemsWords();
  void files_data();
  void files();
  void fileWithoutPermission();
};

void TestPageFile::reasons_data() {
  QTest::addColumn<std::errc>("error");
  QTest::addColumn<QString>("english");
  QTest::addColumn<QString>("german");
  QTest::newRow("missing") << std::errc::no_such_file_or_directory << "no such file"
                           << "Datei nicht gefunden";
  QTest::newRow("not permitted") << std::errc::permission_denied << "no permission to read it"
                                 << "keine Berechtigung zum Lesen";
  // Two different codes must lead to the same words: permission_denied is EACCES, this one is
  // EPERM.
  QTest::newRow("not permitted, as EPERM")
      << std::errc::operation_not_permitted << "no permission to read it"
      << "keine Berechtigung zum Lesen";
  QTest::newRow("a folder") << std::errc::is_a_directory << "a folder, not a file"
                            << "ein Ordner, keine Datei";
  QTest::newRow("too large") << std::errc::file_too_large << "larger than 256 MiB"
                             << "größer als 256 MiB";
}

void TestPageFile::reasons() {
  QFETCH(std::errc, error);
  QFETCH(QString, english);
  QFETCH(QString, german);
  // The English comparison has to come before the translations object is built, since the same
  // call gives German afterwards. The next row expects English again, so the object's effect must
  // end with its scope.
  QCOMPARE(PageFileReason(std::make_error_code(error)), english);
  const CTranslations translations({QStringLiteral("de")},
                                   {QStringLiteral(KR_TRANSLATIONS_BUILD_DIR)});
  QCOMPARE(translations.language(), QString("de"));
  QCOMPARE(PageFileReason(std::make_error_code(error)), german);
}

void TestPageFile::otherCausesInTheSystemsWords() {
  for (const std::errc error : {std::errc::io_error, std::errc::too_many_files_open}) {
    const std::error_code code = std::make_error_code(error);
    // The system's message is in the local 8-bit encoding, so the expected text is decoded that
    // way and not as UTF-8.
    QCOMPARE(PageFileReason(code), QString::fromLocal8Bit(code.message().c_str()));
  }
}

// Files as the window reads them: a page, and the common causes of failure.
void TestPageFile::files_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("reason");  // empty: it reads
  QTest::newRow("a page") << "page" << QString();
  QTest::newRow("an empty page") << "empty" << QString();
  QTest::newRow("missing") << "missing"
                           << "no such file";
  QTest::newRow("in a missing folder") << "missing folder"
                                       << "no such file";
  QTest::newRow("a folder") << "folder"
                            << "a folder, not a file";
  QTest::newRow("too large") << "huge"
                             << "larger than 256 MiB";
}

void TestPageFile::files() {
  QFETCH(QString, kind);
  QFETCH(QString, reason);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  // A name that no ANSI code page holds.
  QString path = dir.filePath(QString::fromUtf8("Schlacht Ж 812.txt"));
  const QByteArray text = "Turn 7\r\nLeft: WFP\r\n";
  if (kind == "page" || kind == "empty") {
    QFile page(path);
    QVERIFY(page.open(QIODevice::WriteOnly));
    // For "empty", opening the file has already created it with no bytes. The QFile closes at the
    // end of this block, which flushes the text before it is read.
    if (kind == "page") QCOMPARE(page.write(text), qint64(text.size()));
  } else if (kind == "missing folder") {
    path = dir.filePath("gone/page.txt");
  } else if (kind == "folder") {
    QVERIFY(QDir(dir.path()).mkdir("page.txt"));
    path = dir.filePath("page.txt");
  } else if (kind == "huge") {
    // Sparse: one byte more than the limit, without writing it.
    QFile huge(path);
    QVERIFY(huge.open(QIODevice::WriteOnly));
    // The cast comes first so that the sum is made in 64 bits.
    QVERIFY(huge.resize(qint64(kr::kMaxPageBytes) + 1));
  }
  // A marker text, which shows that a successful read leaves the reason argument alone.
  QString said = QStringLiteral("untouched");
  const std::optional<std::string> read = ReadPageFileText(path, said);
  if (reason.isEmpty()) {
    QVERIFY(read);
    // The CR LF pairs must come back as they were written. An empty page is a present but empty
    // string, unlike a failed read, which gives no string.
    QCOMPARE(QByteArray::fromStdString(*read), kind == "page" ? text : QByteArray());
    QCOMPARE(said, QString("untouched"));
  } else {
    QVERIFY(!read);
    QCOMPARE(said, reason);
  }
}

// A file that the user may not read. Root reads every file, and Windows knows no mode bits.
void TestPageFile::fileWithoutPermission() {
#ifdef Q_OS_WIN
  QSKIP("file modes do not deny reading on Windows");
#else
  if (geteuid() == 0) QSKIP("root may read every file");
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString path = dir.filePath("secret.txt");
  QFile page(path);
  QVERIFY(page.open(QIODevice::WriteOnly));
  page.close();
  // The owner keeps write permission only, so opening for reading fails. The folder can still be
  // removed, because deleting a file needs rights on its folder.
  QVERIFY(page.setPermissions(QFileDevice::WriteOwner));
  QString reason;
  QVERIFY(!ReadPageFileText(path, reason));
  QCOMPARE(reason, QString("no permission to read it"));
#endif
}

// No widgets or windows are used here, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestPageFile)
#include "test_page_file.moc"
