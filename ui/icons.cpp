#include "icons.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <utility>

#include "list_colours.h"

namespace {

// The least contrast a stroke keeps against the button face.
constexpr double kLeastContrast = 3.0;

// Whether a toolbar picture may be drawn anew for `palette`: a dark one, whose button face is
// darker than its text.
bool DrawnAnewFor(const QPalette& palette) {
  return RelativeLuminance(palette.color(QPalette::Button)) <
         RelativeLuminance(palette.color(QPalette::ButtonText));
}

// `text` with each colour that `pattern`'s first group captures and `faint` accepts replaced by
// `colour`.
template <typename Faint>
QString ReplaceColours(const QString& text, const QRegularExpression& pattern, Faint faint,
                       const QString& colour) {
  QString result;
  qsizetype done = 0;
  for (const QRegularExpressionMatch& match : pattern.globalMatch(text)) {
    if (!faint(QColor(match.captured(1)))) continue;
    result += QStringView(text).mid(done, match.capturedStart(1) - done);
    result += colour;
    done = match.capturedEnd(1);
  }
  result += QStringView(text).mid(done);
  return result;
}

// The picture that the build drew from the SVG file `file` at `side` pixels, from its raw
// pixels beside the SVG; null if there are none.
QImage DrawnAhead(const QString& file, int side) {
  if (!file.endsWith(QLatin1String(".svg"))) return QImage();
  QFile pixels(file.chopped(4) + QLatin1Char('-') + QString::number(side) + QLatin1String(".rgba"));
  if (!pixels.open(QIODevice::ReadOnly)) return QImage();
  const qint64 bytes = qint64(4) * side * side;
  if (pixels.size() != bytes) return QImage();
  QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
  if (pixels.read(reinterpret_cast<char*>(image.bits()), bytes) != bytes) return QImage();
  return image;
}

// `svg` drawn `side` pixels square by Qt's SVG image plugin, which loads the SVG library when
// it is first needed; null if the plugin is missing.
QImage DrawSvg(const QByteArray& svg, int side) {
  QBuffer buffer;
  buffer.setData(svg);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "svg");
  reader.setScaledSize(QSize(side, side));
  QImage image = reader.read();
  static bool warned = false;
  if (image.isNull() && !std::exchange(warned, true))
    qWarning("kr: cannot draw the pictures: %s", qUtf8Printable(reader.errorString()));
  return image;
}

// An SVG picture, square, made at each size when first asked for: from the file the build drew
// where there is one, else from the SVG, which is read only then.
class CIconEngine : public QIconEngine {
 public:
  CIconEngine(const QString& file, bool forPalette)
      : file_(file), forPalette_(forPalette), exists_(QFile::exists(file)) {
    if (!exists_) qWarning("kr: there is no picture %s", qUtf8Printable(file));
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap shown = pixmap(rect.size() * ratio, mode, state);
    shown.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect, shown);
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    const int side = std::min(size.width(), size.height());
    if (!exists_ || side <= 0) return QPixmap();
    const QPalette palette = QGuiApplication::palette();
    const QByteArray* recoloured = forPalette_ ? Recoloured(palette) : nullptr;
    // On and off look the same. The palette counts where the picture or the style's making of
    // a disabled or selected one depends on it.
    QString key = QStringLiteral("kr-icon:%1:%2:%3").arg(file_).arg(side).arg(int(mode));
    if (recoloured || mode != QIcon::Normal)
      key += QLatin1Char(':') + QString::number(palette.cacheKey());
    QPixmap drawn;
    if (QPixmapCache::find(key, &drawn)) return drawn;
    if (mode == QIcon::Normal) {
      QImage image = recoloured ? QImage() : DrawnAhead(file_, side);
      if (image.isNull()) image = DrawSvg(recoloured ? *recoloured : Svg(), side);
      drawn = QPixmap::fromImage(std::move(image));
    } else {
      drawn = pixmap(QSize(side, side), QIcon::Normal, state);
      // As Qt's own engines do: the style makes a disabled or selected picture from it.
      if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QStyleOption option;
        option.palette = palette;
        drawn = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
      }
    }
    if (!drawn.isNull()) QPixmapCache::insert(key, drawn);
    return drawn;
  }

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int side = std::min(size.width(), size.height());
    return QSize(side, side);
  }
  bool isNull() override { return !exists_; }
  QString key() const override { return QStringLiteral("kr-icon"); }
  QIconEngine* clone() const override { return new CIconEngine(*this); }

 private:
  const QByteArray& Svg() {
    if (!svgRead_) {
      QFile source(file_);
      if (source.open(QIODevice::ReadOnly)) svg_ = source.readAll();
      svgRead_ = true;
    }
    return svg_;
  }

  // The SVG drawn anew for `palette`; null where the picture is as the file draws it.
  const QByteArray* Recoloured(const QPalette& palette) {
    if (!DrawnAnewFor(palette)) return nullptr;
    const QRgb face = palette.color(QPalette::Button).rgba();
    const QRgb text = palette.color(QPalette::ButtonText).rgba();
    if (!made_ || face != madeFace_ || text != madeText_) {
      madeSvg_ = SvgForPalette(Svg(), palette);
      madeFace_ = face;
      madeText_ = text;
      made_ = true;
    }
    return madeSvg_ == svg_ ? nullptr : &madeSvg_;
  }

  QString file_;
  bool forPalette_;
  bool exists_;
  bool svgRead_ = false;
  QByteArray svg_;
  bool made_ = false;
  QRgb madeFace_ = 0;
  QRgb madeText_ = 0;
  QByteArray madeSvg_;
};

}  // namespace

QByteArray SvgForPalette(const QByteArray& svg, const QPalette& palette) {
  if (!DrawnAnewFor(palette)) return svg;
  const QColor face = palette.color(QPalette::Button);
  const QColor text = palette.color(QPalette::ButtonText);
  const auto faint = [&face](const QColor& colour) {
    return colour.isValid() && ContrastRatio(colour, face) < kLeastContrast;
  };
  const QString ink = text.name(QColor::HexRgb);

  QString source = QString::fromUtf8(svg);
  // A stroke of one colour, and the stops of a gradient that a stroke is painted with.
  static const QRegularExpression stroke(QStringLiteral(R"re(\bstroke="(#[0-9A-Fa-f]{3,6})")re"));
  static const QRegularExpression strokeGradient(
      QStringLiteral(R"re(\bstroke="url\(#([^)"]+)\)")re"));
  static const QRegularExpression stop(QStringLiteral(R"re(\bstop-color="(#[0-9A-Fa-f]{3,6})")re"));
  QStringList gradients;
  for (const QRegularExpressionMatch& match : strokeGradient.globalMatch(source))
    gradients << match.captured(1);
  source = ReplaceColours(source, stroke, faint, ink);
  for (const QString& id : gradients) {
    const QRegularExpression gradient(
        QStringLiteral(R"re(<(linear|radial)Gradient\b[^>]*\bid="%1"[\s\S]*?</\1Gradient>)re")
            .arg(QRegularExpression::escape(id)));
    const QRegularExpressionMatch found = gradient.match(source);
    if (!found.hasMatch()) continue;
    source.replace(found.capturedStart(), found.capturedLength(),
                   ReplaceColours(found.captured(), stop, faint, ink));
  }
  return source.toUtf8();
}

QIcon ProgramIcon(const QString& file) { return QIcon(new CIconEngine(file, false)); }

QIcon ToolbarIcon(const QString& file) { return QIcon(new CIconEngine(file, true)); }
