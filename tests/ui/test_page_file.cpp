#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "kr/page_reader.h"
#include "page_file.h"
#include "translations.h"
#include "unwritten_pipe.h"

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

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
  void shownNames();
};

void TestPageFile::reasons_data() {
  QTest::addColumn<std::errc>("error");
  QTest::addColumn<QString>("english");
  QTest::addColumn<QString>("german");
  QTest::newRow("missing") << std::errc::no_such_file_or_directory << "no such file"
                           << "Datei nicht gefunden";
  QTest::newRow("not permitted") << std::errc::permission_denied << "no permission to read it"
                                 << "keine Berechtigung zum Lesen";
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
  QCOMPARE(PageFileReason(std::make_error_code(error)), english);
  const CTranslations translations({QStringLiteral("de")},
                                   {QStringLiteral(KR_TRANSLATIONS_BUILD_DIR)});
  QCOMPARE(translations.language(), QString("de"));
  QCOMPARE(PageFileReason(std::make_error_code(error)), german);
}

void TestPageFile::otherCausesInTheSystemsWords() {
  for (const std::errc error : {std::errc::io_error, std::errc::too_many_files_open}) {
    const std::error_code code = std::make_error_code(error);
    QCOMPARE(PageFileReason(code), QString::fromLocal8Bit(code.message().c_str()));
  }
}

// Files as the window reads them: a page, and the common causes of failure. Only a regular
// file is read: a pipe or a device is refused at once, by its kind, without waiting for a
// writer or reading a device without end.
void TestPageFile::files_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("reason");  // empty: it reads
  QTest::addColumn<QString>("german");
  QTest::newRow("a page") << "page" << QString() << QString();
  QTest::newRow("an empty page") << "empty" << QString() << QString();
  QTest::newRow("missing") << "missing"
                           << "no such file"
                           << "Datei nicht gefunden";
  QTest::newRow("in a missing folder") << "missing folder"
                                       << "no such file"
                                       << "Datei nicht gefunden";
  QTest::newRow("a folder") << "folder"
                            << "a folder, not a file"
                            << "ein Ordner, keine Datei";
  QTest::newRow("too large") << "huge"
                             << "larger than 256 MiB"
                             << "größer als 256 MiB";
#ifndef Q_OS_WIN
  QTest::newRow("a name that is no UTF-8") << "not utf-8" << QString() << QString();
  QTest::newRow("a pipe no one writes to") << "pipe"
                                           << "a pipe, not a file"
                                           << "eine Pipe, keine Datei";
  QTest::newRow("a device without end") << "/dev/zero"
                                        << "a device, not a file"
                                        << "ein Gerät, keine Datei";
  QTest::newRow("a terminal") << "/dev/tty"
                              << "a device, not a file"
                              << "ein Gerät, keine Datei";
#endif
}

void TestPageFile::files() {
  QFETCH(QString, kind);
  QFETCH(QString, reason);
  QFETCH(QString, german);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  // A name that no ANSI code page holds.
  QString path = dir.filePath(QString::fromUtf8("Schlacht Ж 812.txt"));
  PageFilePath file = PageFilePathOf(path);
  const QByteArray text = "Turn 7\r\nLeft: WFP\r\n";
#ifndef Q_OS_WIN
  std::optional<UnwrittenPipe> pipe;
#endif
  if (kind == "page" || kind == "empty") {
    QFile page(path);
    QVERIFY(page.open(QIODevice::WriteOnly));
    if (kind == "page") QCOMPARE(page.write(text), qint64(text.size()));
#ifndef Q_OS_WIN
  } else if (kind == "not utf-8") {
    // The system's bytes, which no text of Qt's holds.
    file = PageFilePath(QFile::encodeName(dir.path()).toStdString() + "/bad\xff\xfe.txt");
    std::ofstream(file, std::ios::binary) << text.toStdString();
    QVERIFY(std::filesystem::is_regular_file(file));
  } else if (kind == "pipe") {
    pipe.emplace(path);
    QVERIFY(pipe->made());
  } else if (kind.startsWith('/')) {
    if (!QFile::exists(kind)) QSKIP("no such device here");
    file = PageFilePath(kind.toStdString());
#endif
  } else if (kind == "missing folder") {
    path = dir.filePath("gone/page.txt");
  } else if (kind == "folder") {
    QVERIFY(QDir(dir.path()).mkdir("page.txt"));
    path = dir.filePath("page.txt");
  } else if (kind == "huge") {
    // Sparse: one byte more than the limit, without writing it.
    QFile huge(path);
    QVERIFY(huge.open(QIODevice::WriteOnly));
    QVERIFY(huge.resize(qint64(kr::kMaxPageBytes) + 1));
  }
  if (kind == "folder" || kind.startsWith("missing") || kind == "huge") file = PageFilePathOf(path);
  QString said = QStringLiteral("untouched");
  const std::optional<std::string> read = ReadPageFileText(file, said);
  if (reason.isEmpty()) {
    QVERIFY(read);
    QCOMPARE(QByteArray::fromStdString(*read), kind == "empty" ? QByteArray() : text);
    QCOMPARE(said, QString("untouched"));
    return;
  }
  QVERIFY(!read);
  QCOMPARE(said, reason);
  const CTranslations translations({QStringLiteral("de")},
                                   {QStringLiteral(KR_TRANSLATIONS_BUILD_DIR)});
  QVERIFY(!ReadPageFileText(file, said));
  QCOMPARE(said, german);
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
  QVERIFY(page.setPermissions(QFileDevice::WriteOwner));
  QString reason;
  QVERIFY(!ReadPageFileText(PageFilePathOf(path), reason));
  QCOMPARE(reason, QString("no permission to read it"));
#endif
}

// A file's name in a message, whole or as the file's own: its control characters escaped as
// page text is, so that a name cannot drive the terminal that kr's standard error goes to, nor
// break the status line.
void TestPageFile::shownNames() {
  const struct {
    PageFilePath path;
    QString whole;
    QString file;
  } names[] = {
      {PageFilePathOf("pages/turn7.txt"), "pages/turn7.txt", "turn7.txt"},
      {PageFilePathOf(QString::fromUtf8("Schlacht Ж.txt")), QString::fromUtf8("Schlacht Ж.txt"),
       QString::fromUtf8("Schlacht Ж.txt")},
      {PageFilePathOf("/tmp/\x1b]0;pwned\x07.txt"), "/tmp/\\x1b]0;pwned\\x07.txt",
       "\\x1b]0;pwned\\x07.txt"},
      {PageFilePathOf("two\nlines.txt"), "two\\x0alines.txt", "two\\x0alines.txt"},
      {PageFilePathOf("pages/"), "pages/", "pages/"},
#ifndef Q_OS_WIN
      // The system's bytes where they are no UTF-8; a stray C1 byte is escaped.
      {PageFilePath(std::string("bad\xff\x9b.txt")), QString::fromUtf8("bad\xef\xbf\xbd\\x9b.txt"),
       QString::fromUtf8("bad\xef\xbf\xbd\\x9b.txt")},
#endif
  };
  for (const auto& name : names) {
    QCOMPARE(ShownPath(name.path), name.whole);
    QCOMPARE(ShownFileName(name.path), name.file);
  }
}

QTEST_GUILESS_MAIN(TestPageFile)
#include "test_page_file.moc"
