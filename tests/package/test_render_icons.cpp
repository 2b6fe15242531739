// The icon renderer as the build runs it: PNG files read back, and its refusals.

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The outcome of one renderer process.
struct Run {
  // The exit code, or -1 when the process crashed or did not finish.
  int status;
  QString err;
};

// Runs the renderer and waits up to 60 seconds. A program that cannot be started also ends in "did
// not finish", since the wait fails for it too.
Run RenderIcons(const QStringList& arguments) {
  QProcess process;
  process.start(QStringLiteral(KR_RENDER_ICONS), arguments);
  if (!process.waitForFinished(60000)) return {-1, QStringLiteral("did not finish")};
  // The exit code means nothing after a crash, so the exit status is looked at first.
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromLocal8Bit(process.readAllStandardError())};
}

// The icon fills a round badge: its corners are clear and its middle is solid.
void CheckBadge(const QImage& image, int size) {
  // The size comes first because a failed check returns from this helper, which keeps the pixel
  // reads below inside the image. The calling test still goes on to its next line.
  QCOMPARE(image.size(), QSize(size, size));
  QVERIFY(image.hasAlphaChannel());
  QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
  QCOMPARE(qAlpha(image.pixel(size - 1, size - 1)), 0);
  QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// slot it is named after. All tests write into one temporary directory that lasts as long as this
// object, so each test needs file names of its own: a leftover refused.png would fail refusals.
class TestRenderIcons : public QObject {
  Q_OBJECT

 private slots:
  void pngSizes_data();
  void pngSizes();
  void severalSizes();
  void rawPixels();
  void keepsAspectRatio();
  void refusals_data();
  void refusals();

 private:
  QTemporaryDir dir;
  QString Path(const QString& name) const { return dir.filePath(name); }
};

void TestRenderIcons::pngSizes_data() {
  QTest::addColumn<int>("size");
  for (const int size : {16, 48, 256}) QTest::addRow("%d px", size) << size;
}

void TestRenderIcons::pngSizes() {
  QFETCH(int, size);
  const QString png = Path(QStringLiteral("app-%1.png").arg(size));
  const Run run = RenderIcons({QStringLiteral(KR_APP_SVG), QStringLiteral("--png"),
                               QStringLiteral("%1:%2").arg(size).arg(png)});
  QVERIFY2(run.status == 0, qPrintable(run.err));
  // Success must also be silent: a mere warning on standard error fails the test.
  QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
  QImage image;
  // Naming the format makes the load depend on PNG content, not on the file's suffix.
  QVERIFY(image.load(png, "PNG"));
  CheckBadge(image, size);
}

void TestRenderIcons::severalSizes() {
  // One run, one file per --png, each of its own size; a path with a colon of its own.
  const QString small = Path(QStringLiteral("small.png"));
  const QString large = Path(QStringLiteral("large:2.png"));
  // Covers both spellings, "--png VALUE" and "--png=VALUE". The size has to end at the first
  // colon: "64:" followed by a path ending in "large:2.png" is size 64 and the whole rest as the
  // path.
  const Run run = RenderIcons({QStringLiteral(KR_APP_SVG), QStringLiteral("--png"),
                               QStringLiteral("24:") + small, QStringLiteral("--png=64:") + large});
  QVERIFY2(run.status == 0, qPrintable(run.err));
  QImage image;
  QVERIFY(image.load(small, "PNG"));
  CheckBadge(image, 24);
  QVERIFY(image.load(large, "PNG"));
  CheckBadge(image, 64);
}

// The raw pixels hold what the PNG file of the same size holds: premultiplied RGBA, row by
// row from the top, nothing else.
void TestRenderIcons::rawPixels() {
  const QString png = Path(QStringLiteral("raw.png"));
  const QString raw = Path(QStringLiteral("raw.rgba"));
  const Run run = RenderIcons({QStringLiteral(KR_APP_SVG), QStringLiteral("--rgba"),
                               QStringLiteral("24:") + raw, QStringLiteral("--png"),
                               QStringLiteral("24:") + png});
  QVERIFY2(run.status == 0, qPrintable(run.err));
  QFile file(raw);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // 24 * 24 * 4 = 2304 bytes exactly, which leaves no room for a header or row padding.
  QCOMPARE(bytes.size(), qsizetype(24 * 24 * 4));
  // The image only wraps the buffer without copying it, so bytes must outlive pixels.
  const QImage pixels(reinterpret_cast<const uchar*>(bytes.constData()), 24, 24, 24 * 4,
                      QImage::Format_RGBA8888_Premultiplied);
  CheckBadge(pixels.convertToFormat(QImage::Format_ARGB32), 24);
  QImage image;
  QVERIFY(image.load(png, "PNG"));
  // PNG stores colours that are not premultiplied, so both sides are brought to the same
  // premultiplied format before they are compared.
  QCOMPARE(pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied),
           image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void TestRenderIcons::keepsAspectRatio() {
  // A picture twice as wide as high sits in the middle of the square, not stretched.
  const QString svg = Path(QStringLiteral("wide.svg"));
  QFile file(svg);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">)"
      R"(<rect width="40" height="20" fill="#204080"/></svg>)");
  // Closing flushes the SVG to disk before the renderer, a separate process, reads it.
  file.close();
  const QString png = Path(QStringLiteral("wide.png"));
  const Run run = RenderIcons({svg, QStringLiteral("--png"), QStringLiteral("32:") + png});
  QVERIFY2(run.status == 0, qPrintable(run.err));
  QImage image;
  QVERIFY(image.load(png, "PNG"));
  // The 40 by 20 picture scales by 0.8 to 32 by 16 and so fills rows 8 to 23. Rows 4 and 27 lie in
  // the clear bands above and below it, while both ends of row 16 are solid. A stretched picture
  // would cover rows 4 and 27 too.
  QCOMPARE(image.size(), QSize(32, 32));
  QCOMPARE(qAlpha(image.pixel(16, 4)), 0);
  QCOMPARE(qAlpha(image.pixel(16, 27)), 0);
  QCOMPARE(qAlpha(image.pixel(0, 16)), 255);
  QCOMPARE(qAlpha(image.pixel(31, 16)), 255);
}

// Status 1 stands for a file that cannot be read or written, status 2 for a wrong command line.
// The messages are matched as exact fragments, so rewording one in the renderer means changing its
// row here.
void TestRenderIcons::refusals_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("status");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("output");  // must not exist afterwards

  const QString svg = QStringLiteral(KR_APP_SVG);
  const QString out = Path(QStringLiteral("refused.png"));
  const QString notSvg = QStringLiteral(KR_NOT_SVG);
  auto png = [](const QString& size, const QString& file) { return size + ':' + file; };
  QTest::newRow("missing SVG") << QStringList{Path(QStringLiteral("none.svg")), "--png",
                                              png("16", out)}
                               << 1 << "cannot read the SVG image" << out;
  QTest::newRow("not an SVG") << QStringList{notSvg, "--png", png("16", out)} << 1
                              << "cannot read the SVG image" << out;
  // The parent directories do not exist, so the arguments are valid and only the writing can fail.
  const QString deep = Path(QStringLiteral("no/such/dir/app.png"));
  QTest::newRow("unwritable PNG") << QStringList{svg, "--png", png("16", deep)} << 1
                                  << "cannot write" << deep;
  QTest::newRow("size zero") << QStringList{svg, "--png", png("0", out)} << 2
                             << "bad size in '0:" << out;
  QTest::newRow("size not a number")
      << QStringList{svg, "--png", png("16px", out)} << 2 << "bad size in '16px:" << out;
  QTest::newRow("size with a sign")
      << QStringList{svg, "--png", png("+16", out)} << 2 << "bad size in '+16:" << out;
  // pngSizes needs 256 accepted, so the largest allowed size must lie between 256 and 4095.
  QTest::newRow("size too large") << QStringList{svg, "--png", png("4096", out)} << 2
                                  << "bad size in '4096:" << out;
  QTest::newRow("no size") << QStringList{svg, "--png", out} << 2 << "bad size in" << out;
  // An SVG alone is not enough: at least one output has to be asked for.
  QTest::newRow("no output") << QStringList{svg} << 2 << "usage:" << out;
  QTest::newRow("two SVGs") << QStringList{svg, svg, "--png", png("16", out)} << 2
                            << "usage:" << out;
  QTest::newRow("--png without a value")
      << QStringList{svg, "--png"} << 2 << "Missing value after '--png'" << out;
  // The size rule holds for --rgba as it does for --png.
  QTest::newRow("raw pixels of size zero")
      << QStringList{svg, "--rgba", png("0", out)} << 2 << "bad size in '0:" << out;
  QTest::newRow("unknown option") << QStringList{svg, "--svg", out} << 2 << "Unknown option 'svg'"
                                  << out;
}

void TestRenderIcons::refusals() {
  QFETCH(QStringList, arguments);
  QFETCH(int, status);
  QFETCH(QString, message);
  QFETCH(QString, output);
  const Run run = RenderIcons(arguments);
  QCOMPARE(run.status, status);
  QVERIFY2(run.err.contains(message), qPrintable(run.err));
  // A refused run may not leave even an empty file behind. Most rows share refused.png and nothing
  // removes it between them, so one row that writes it makes later rows fail as well.
  QVERIFY(!QFile::exists(output));
}

// Only a QCoreApplication is created, so the test needs no display; QImage works without one.
QTEST_GUILESS_MAIN(TestRenderIcons)
#include "test_render_icons.moc"
