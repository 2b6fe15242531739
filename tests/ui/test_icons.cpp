#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <vector>

#include "dark_palette.h"
#include "icons.h"
#include "list_colours.h"
#include "pixels.h"
#include "ui_test_support.h"

namespace {

// A picture of the program as the window loads it.
QIcon Icon(const QString& file) { return ProgramIcon(QStringLiteral(":/icons/") + file); }

// The icon drawn at `side` pixels, on transparent and on the button face.
struct Drawn {
  QImage bare;
  QImage onFace;
};

Drawn Draw(const QIcon& icon, int side, const QColor& face) {
  Drawn drawn{DevicePixels(icon.pixmap(QSize(side, side), 1.0)), QImage()};
  drawn.onFace = QImage(drawn.bare.size(), QImage::Format_RGB32);
  drawn.onFace.fill(face);
  QPainter painter(&drawn.onFace);
  painter.drawImage(0, 0, drawn.bare);
  return drawn;
}

bool Differ(const QColor& a, const QColor& b) { return !ColoursNear(a, b, 16); }

// The palette the toolbar's pictures are drawn for while it lives.
class PaletteScope {
 public:
  explicit PaletteScope(const QPalette& palette) : before_(QApplication::palette()) {
    QApplication::setPalette(palette);
  }
  ~PaletteScope() { QApplication::setPalette(before_); }

 private:
  QPalette before_;
};

}  // namespace

class TestIcons : public QObject {
  Q_OBJECT

 private slots:
  void sharpAtEveryPixelRatio_data();
  void sharpAtEveryPixelRatio();
  void paintsSharpOnAScaledDevice();
  void eachSizeIsDrawnOnceAndShared();
  void disabledLooksAsTheStyleMakesIt();
  void missingFileGivesNullIcon();
  void toolbarStrokesStandOutFromTheButton_data();
  void toolbarStrokesStandOutFromTheButton();
  void toolbarIconsKeepTheirColoursOnALightPalette();
};

void TestIcons::sharpAtEveryPixelRatio_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<int>("side");
  QTest::addColumn<qreal>("ratio");
  QTest::addColumn<bool>("drawnAhead");  // by the build, at these device pixels

  const struct {
    const char* file;
    int side;
    qreal ratio;
    bool drawnAhead;
  } rows[] = {
      // A toolbar button at the usual ratios, and at one that the build leaves out.
      {"paste.svg", 16, 1.0, true},
      {"paste.svg", 16, 1.25, true},
      {"paste.svg", 16, 1.5, true},
      {"paste.svg", 16, 2.0, true},
      {"paste.svg", 16, 2.5, true},
      {"paste.svg", 16, 3.0, true},
      {"paste.svg", 16, 1.75, false},
      // The application's: its button, the About box and the window icon's sizes.
      {"app.svg", 16, 1.0, true},
      {"app.svg", 16, 2.0, true},
      {"app.svg", 32, 1.5, true},
      {"app.svg", 64, 1.0, true},
      {"app.svg", 128, 1.0, true},
      {"app.svg", 256, 1.0, false},
      // The status icon as the font and the ratio grow it.
      {"ok.svg", 10, 1.0, true},
      {"ok.svg", 13, 1.0, true},
      {"ok.svg", 10, 2.0, true},
      {"ok.svg", 40, 1.25, false},
      {"warning.svg", 12, 1.0, true},
      {"warning.svg", 33, 1.0, false},
  };
  for (const auto& row : rows)
    QTest::newRow(
        qPrintable(QStringLiteral("%1, %2 px at %3").arg(row.file).arg(row.side).arg(row.ratio)))
        << QString::fromLatin1(row.file) << row.side << row.ratio << row.drawnAhead;
}

// The pixmap has the device pixels the ratio asks for, drawn at that size: not a smaller
// picture scaled up; the same whether the build drew it or the program draws it from the SVG.
void TestIcons::sharpAtEveryPixelRatio() {
  QFETCH(QString, file);
  QFETCH(int, side);
  QFETCH(qreal, ratio);
  QFETCH(bool, drawnAhead);

  const int devicePixels = qRound(side * ratio);
  QCOMPARE(
      QFile::exists(QStringLiteral(":/icons/%1-%2.rgba").arg(file.chopped(4)).arg(devicePixels)),
      drawnAhead);
  const QIcon icon = Icon(file);
  const QPixmap pixmap = icon.pixmap(QSize(side, side), ratio);
  QCOMPARE(pixmap.size(), QSize(devicePixels, devicePixels));
  QCOMPARE(pixmap.devicePixelRatio(), ratio);
  QCOMPARE(pixmap.deviceIndependentSize().toSize(), QSize(side, side));
  QCOMPARE(DevicePixels(pixmap), RenderedIcon(file, devicePixels));
  if (devicePixels != side) {
    const QImage upscaled = RenderedIcon(file, side).scaled(devicePixels, devicePixels);
    QVERIFY(DevicePixels(pixmap) != upscaled);
  }
}

// A toolbar button paints through a painter on its window's backing store.
void TestIcons::paintsSharpOnAScaledDevice() {
  const QIcon icon = Icon("print.svg");
  QImage target(32, 32, QImage::Format_ARGB32_Premultiplied);
  target.setDevicePixelRatio(2.0);
  target.fill(Qt::transparent);
  QPainter painter(&target);
  icon.paint(&painter, QRect(0, 0, 16, 16));
  painter.end();
  target.setDevicePixelRatio(1.0);
  QCOMPARE(target, RenderedIcon("print.svg", 32));
}

void TestIcons::eachSizeIsDrawnOnceAndShared() {
  const QIcon icon = Icon("spellbook.svg");
  const QIcon copy = icon;  // as actions and buttons keep them
  const qint64 first = icon.pixmap(16, 16).cacheKey();
  QCOMPARE(icon.pixmap(16, 16).cacheKey(), first);
  QCOMPARE(copy.pixmap(16, 16).cacheKey(), first);
  QVERIFY(icon.pixmap(QSize(16, 16), 2.0).cacheKey() != first);
  QCOMPARE(icon.actualSize(QSize(24, 24)), QSize(24, 24));
  // The picture is square: in a wider space it is as high as the space.
  QCOMPARE(icon.actualSize(QSize(24, 16)), QSize(16, 16));
  QCOMPARE(icon.pixmap(QSize(24, 16)).size(), QSize(16, 16));
}

void TestIcons::disabledLooksAsTheStyleMakesIt() {
  const QIcon icon = Icon("finished.svg");
  const QPixmap normal = icon.pixmap(QSize(16, 16), 1.0, QIcon::Normal);
  const QPixmap disabled = icon.pixmap(QSize(16, 16), 1.0, QIcon::Disabled);
  QCOMPARE(disabled.size(), normal.size());
  QStyleOption option;
  option.palette = QApplication::palette();
  QCOMPARE(DevicePixels(disabled), DevicePixels(QApplication::style()->generatedIconPixmap(
                                       QIcon::Disabled, normal, &option)));
  QVERIFY(DevicePixels(disabled) != DevicePixels(normal));
  // A checked toolbar button shows the same picture.
  QCOMPARE(DevicePixels(icon.pixmap(QSize(16, 16), 1.0, QIcon::Normal, QIcon::On)),
           DevicePixels(normal));
}

void TestIcons::missingFileGivesNullIcon() {
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no-such-icon.svg"));
  const QIcon icon = Icon("no-such-icon.svg");
  QVERIFY(icon.isNull());
  QVERIFY(icon.pixmap(16, 16).isNull());
  QVERIFY(!Icon("ok.svg").isNull());
}

void TestIcons::toolbarStrokesStandOutFromTheButton_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<bool>("dark");
  for (const QString file :
       {"paste.svg", "print.svg", "gesture_count.svg", "finished.svg", "spellbook.svg", "app.svg"})
    for (const bool dark : {false, true})
      QTest::newRow(qPrintable(file + (dark ? ", dark" : ", light"))) << file << dark;
}

// Every stroke of a toolbar picture that meets the button face stands out from it by at
// least 3:1, measured where it is drawn: each stroke is left out in turn, and the pixels that
// change are its own. Its colour against the face is read in the band just inside the
// picture's edge (two pixels in, past the smoothing), where it meets the face and nothing
// else of the picture.
void TestIcons::toolbarStrokesStandOutFromTheButton() {
  QFETCH(QString, file);
  QFETCH(bool, dark);
  const QPalette palette = dark ? DarkPalette() : QApplication::style()->standardPalette();
  const PaletteScope scope(palette);
  const QColor face = palette.color(QPalette::Button);
  constexpr int side = 512;  // the thinnest stroke is 8 pixels wide

  QFile source(QStringLiteral(":/icons/") + file);
  QVERIFY(source.open(QIODevice::ReadOnly));
  const QString svg = QString::fromUtf8(source.readAll());
  const Drawn whole = Draw(ToolbarIcon(source.fileName()), side, face);
  const QRect area(0, 0, side, side);
  // Each pixel's distance from the nearest bare one, up to 3, in steps to any neighbour.
  std::vector<int> distance(std::size_t(side) * side, 3);
  const auto at = [side](int x, int y) { return std::size_t(y) * side + x; };
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      if (qAlpha(whole.bare.pixel(x, y)) == 0) distance[at(x, y)] = 0;
  for (int ring = 1; ring < 3; ++ring)
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x)
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (area.contains(x + dx, y + dy) && distance[at(x + dx, y + dy)] == ring - 1 &&
                distance[at(x, y)] > ring)
              distance[at(x, y)] = ring;

  QTemporaryDir dir;
  int measured = 0;
  static const QRegularExpression stroke(QStringLiteral(R"re(\bstroke="[^"n][^"]*")re"));
  for (const QRegularExpressionMatch& match : stroke.globalMatch(svg)) {
    QString without = svg;
    without.replace(match.capturedStart(), match.capturedLength(),
                    QStringLiteral("stroke=\"none\""));
    QFile variant(dir.filePath(QStringLiteral("variant%1.svg").arg(match.capturedStart())));
    QVERIFY(variant.open(QIODevice::WriteOnly));
    variant.write(without.toUtf8());
    variant.close();
    const Drawn rest = Draw(ToolbarIcon(variant.fileName()), side, face);

    const auto own = [&](int x, int y) {
      return area.contains(x, y) &&
             Differ(whole.onFace.pixelColor(x, y), rest.onFace.pixelColor(x, y));
    };
    int band = 0;
    double least = 21;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        if (distance[at(x, y)] != 2) continue;
        bool inside = true;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) inside = inside && own(x + dx, y + dy);
        if (!inside) continue;
        ++band;
        least = std::min(least, ContrastRatio(whole.onFace.pixelColor(x, y), face));
      }
    if (band == 0) continue;  // inside the picture, against its own colours
    ++measured;
    QVERIFY2(least >= 3.0, qPrintable(QStringLiteral("%1: %2 against the button: %3:1")
                                          .arg(file, match.captured())
                                          .arg(least, 0, 'f', 2)));
  }
  QVERIFY(measured > 0);
}

// On a light palette the toolbar shows the pictures as their files draw them, as Qt's own SVG
// icon engine draws them; only a dark one changes them, and the same button follows the
// palette both ways.
void TestIcons::toolbarIconsKeepTheirColoursOnALightPalette() {
  for (const QString file : {"finished.svg", "gesture_count.svg"}) {
    const QString path = QStringLiteral(":/icons/") + file;
    const QImage asDrawn = DevicePixels(QIcon(path).pixmap(QSize(16, 16), 2.0));
    const QIcon button = ToolbarIcon(path);
    const auto shown = [&button] { return DevicePixels(button.pixmap(QSize(16, 16), 2.0)); };
    const QPalette light = QApplication::style()->standardPalette();
    {
      const PaletteScope scope(light);
      QCOMPARE(shown(), asDrawn);
    }
    {
      const PaletteScope scope(DarkPalette());
      QVERIFY(shown() != asDrawn);
      QCOMPARE(button.pixmap(QSize(16, 16), 2.0).deviceIndependentSize().toSize(), QSize(16, 16));
    }
    const PaletteScope scope(light);
    QCOMPARE(shown(), asDrawn);
  }
}

QTEST_MAIN(TestIcons)
#include "test_icons.moc"
