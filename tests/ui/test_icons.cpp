#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <QtTest>

#include "ui_test_support.h"

namespace {

// A picture of the program as the window loads it: by file, through Qt's SVG icon plugin.
QIcon Icon(const QString& file) { return QIcon(QStringLiteral(":/icons/") + file); }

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
};

void TestIcons::sharpAtEveryPixelRatio_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<int>("side");
  QTest::addColumn<qreal>("ratio");

  for (const QString file : {"paste.svg", "app.svg", "ok.svg", "warning.svg"})
    for (const qreal ratio : {1.0, 1.5, 2.0, 3.0})
      QTest::newRow(qPrintable(QStringLiteral("%1, 16 px at %2").arg(file).arg(ratio)))
          << file << 16 << ratio;
  QTest::newRow("window icon, 128 px") << "app.svg" << 128 << 1.0;
}

// The pixmap has the device pixels the ratio asks for, drawn at that size: not a smaller
// picture scaled up.
void TestIcons::sharpAtEveryPixelRatio() {
  QFETCH(QString, file);
  QFETCH(int, side);
  QFETCH(qreal, ratio);

  const QIcon icon = Icon(file);
  const QPixmap pixmap = icon.pixmap(QSize(side, side), ratio);
  const int devicePixels = qRound(side * ratio);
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

QTEST_MAIN(TestIcons)
#include "test_icons.moc"
