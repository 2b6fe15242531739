// The icon renderer as the build runs it: PNG files and a Windows icon read back byte by
// byte, and its refusals.

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <array>
#include <cstdint>

namespace {

struct Run {
  int status;
  QString err;
};

Run RenderIcons(const QStringList& arguments) {
  QProcess process;
  process.start(QStringLiteral(KR_RENDER_ICONS), arguments);
  if (!process.waitForFinished(60000)) return {-1, QStringLiteral("did not finish")};
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromLocal8Bit(process.readAllStandardError())};
}

// The icon fills a round badge: its corners are clear and its middle is solid.
void CheckBadge(const QImage& image, int size) {
  QCOMPARE(image.size(), QSize(size, size));
  QVERIFY(image.hasAlphaChannel());
  QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
  QCOMPARE(qAlpha(image.pixel(size - 1, size - 1)), 0);
  QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
}

std::uint16_t Word(const QByteArray& bytes, qsizetype at) {
  return qFromLittleEndian<std::uint16_t>(bytes.constData() + at);
}

std::uint32_t DoubleWord(const QByteArray& bytes, qsizetype at) {
  return qFromLittleEndian<std::uint32_t>(bytes.constData() + at);
}

}  // namespace

class TestRenderIcons : public QObject {
  Q_OBJECT

 private slots:
  void pngSizes_data();
  void pngSizes();
  void windowsIcon();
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
                               QString::number(size), png});
  QVERIFY2(run.status == 0, qPrintable(run.err));
  QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
  QImage image;
  QVERIFY(image.load(png, "PNG"));
  CheckBadge(image, size);
}

void TestRenderIcons::windowsIcon() {
  const QString ico = Path(QStringLiteral("kr.ico"));
  const Run run = RenderIcons({QStringLiteral(KR_APP_SVG), QStringLiteral("--ico"), ico});
  QVERIFY2(run.status == 0, qPrintable(run.err));
  QFile file(ico);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();

  constexpr std::array<int, 6> sizes = {16, 24, 32, 48, 64, 256};
  QVERIFY(bytes.size() >= 6 + 16 * static_cast<qsizetype>(sizes.size()));
  QCOMPARE(Word(bytes, 0), 0);  // reserved
  QCOMPARE(Word(bytes, 2), 1);  // an icon, not a cursor
  QCOMPARE(Word(bytes, 4), sizes.size());

  // The images follow the directory one after the other, to the end of the file.
  std::uint32_t expectedOffset = 6 + 16 * static_cast<std::uint32_t>(sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const qsizetype entry = 6 + 16 * static_cast<qsizetype>(i);
    const int size = sizes[i];
    QCOMPARE(static_cast<unsigned char>(bytes[entry]), size % 256);      // 0 means 256
    QCOMPARE(static_cast<unsigned char>(bytes[entry + 1]), size % 256);
    QCOMPARE(static_cast<unsigned char>(bytes[entry + 2]), 0);  // no palette
    QCOMPARE(Word(bytes, entry + 4), 1);                         // planes
    QCOMPARE(Word(bytes, entry + 6), 32);                        // bits per pixel
    const std::uint32_t length = DoubleWord(bytes, entry + 8);
    const std::uint32_t offset = DoubleWord(bytes, entry + 12);
    QCOMPARE(offset, expectedOffset);
    QVERIFY(offset + length <= static_cast<std::uint32_t>(bytes.size()));
    expectedOffset = offset + length;

    const QByteArray png = bytes.mid(offset, length);
    QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
    CheckBadge(QImage::fromData(png, "PNG"), size);
  }
  QCOMPARE(expectedOffset, static_cast<std::uint32_t>(bytes.size()));
}

void TestRenderIcons::keepsAspectRatio() {
  // A picture twice as wide as high sits in the middle of the square, not stretched.
  const QString svg = Path(QStringLiteral("wide.svg"));
  QFile file(svg);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">)"
             R"(<rect width="40" height="20" fill="#204080"/></svg>)");
  file.close();
  const QString png = Path(QStringLiteral("wide.png"));
  const Run run = RenderIcons({svg, QStringLiteral("--png"), QStringLiteral("32"), png});
  QVERIFY2(run.status == 0, qPrintable(run.err));
  QImage image;
  QVERIFY(image.load(png, "PNG"));
  QCOMPARE(image.size(), QSize(32, 32));
  QCOMPARE(qAlpha(image.pixel(16, 4)), 0);
  QCOMPARE(qAlpha(image.pixel(16, 27)), 0);
  QCOMPARE(qAlpha(image.pixel(0, 16)), 255);
  QCOMPARE(qAlpha(image.pixel(31, 16)), 255);
}

void TestRenderIcons::refusals_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("status");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("output");  // must not exist afterwards

  const QString svg = QStringLiteral(KR_APP_SVG);
  const QString out = Path(QStringLiteral("refused.png"));
  const QString notSvg = QStringLiteral(KR_NOT_SVG);
  QTest::newRow("missing SVG") << QStringList{Path(QStringLiteral("none.svg")), "--png", "16", out}
                               << 1 << "cannot read the SVG image" << out;
  QTest::newRow("not an SVG") << QStringList{notSvg, "--png", "16", out} << 1
                              << "cannot read the SVG image" << out;
  const QString deep = Path(QStringLiteral("no/such/dir/app.png"));
  QTest::newRow("unwritable PNG") << QStringList{svg, "--png", "16", deep} << 1
                                  << "cannot write" << deep;
  const QString deepIco = Path(QStringLiteral("no/such/dir/kr.ico"));
  QTest::newRow("unwritable icon") << QStringList{svg, "--ico", deepIco} << 1 << "cannot write"
                                   << deepIco;
  QTest::newRow("size zero") << QStringList{svg, "--png", "0", out} << 2 << "bad size '0'" << out;
  QTest::newRow("size not a number") << QStringList{svg, "--png", "16px", out} << 2
                                     << "bad size '16px'" << out;
  QTest::newRow("size too large") << QStringList{svg, "--png", "4096", out} << 2
                                  << "bad size '4096'" << out;
  QTest::newRow("no output") << QStringList{svg} << 2 << "usage:" << out;
  QTest::newRow("--png without a file") << QStringList{svg, "--png", "16"} << 2
                                        << "unexpected argument '--png'" << out;
  QTest::newRow("unknown option") << QStringList{svg, "--svg", out} << 2
                                  << "unexpected argument '--svg'" << out;
}

void TestRenderIcons::refusals() {
  QFETCH(QStringList, arguments);
  QFETCH(int, status);
  QFETCH(QString, message);
  QFETCH(QString, output);
  const Run run = RenderIcons(arguments);
  QCOMPARE(run.status, status);
  QVERIFY2(run.err.contains(message), qPrintable(run.err));
  QVERIFY(!QFile::exists(output));
}

QTEST_GUILESS_MAIN(TestRenderIcons)
#include "test_render_icons.moc"
