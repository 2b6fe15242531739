/*
 * Supplies toolbar icons whose strokes stay visible when the button face is darker than its text.
 * At every drawing the engine takes the application's current palette and gets the matching SVG
 * from SvgForPalette, so a new palette takes effect without loading the icon again. A picture that
 * needs no change is left to Qt's own icon engine; a recoloured one is rendered here and kept in
 * QPixmapCache.
 */
#include "toolbar_icons.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <utility>

#include "list_colours.h"

namespace {

// The least contrast a stroke keeps against the button face.
constexpr double kLeastContrast = 3.0;

// `text` with each colour that `pattern`'s first group captures and `faint` accepts replaced by
// `colour`.
template <typename Faint>
QString ReplaceColours(const QString& text, const QRegularExpression& pattern, Faint faint,
                       const QString& colour) {
  QString result;
  // The end of the text copied so far. A skipped match doesn't move it, so that text goes out
  // unchanged with the next piece. In stroke="#000" the colour spans 8 to 12: the first 8
  // characters are copied, the new colour follows, and copying resumes at 12.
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

// Draws the SVG for the palette it is shown on, through Qt's SVG icon engine where that is
// the file as it is.
class ToolbarIconEngine : public QIconEngine {
 public:
  // If the file can't be read, svg_ stays empty and isNull reports it.
  explicit ToolbarIconEngine(const QString& file) : file_(file), plain_(file) {
    QFile source(file);
    if (source.open(QIODevice::ReadOnly)) svg_ = source.readAll();
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // The picture is made in device pixels and then marked with the ratio: a 16 by 16 rect at
    // ratio 2 gets 32 by 32 pixels.
    QPixmap shown = pixmap(rect.size() * ratio, mode, state);
    shown.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect, shown);
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    const QPalette palette = QGuiApplication::palette();
    const QByteArray& svg = Svg(palette);
    // Comparing the text also catches a dark palette on which no stroke was faint. The ratio is
    // 1.0 because `size` already counts device pixels.
    if (svg == svg_) return plain_.pixmap(size, 1.0, mode, state);

    // The cache is shared by the whole program, hence the prefix. Both colours belong in the key
    // because the recoloured SVG depends on them; without them a palette change would bring back
    // old pictures.
    const QString key = QStringLiteral("kr-toolbar:%1:%2x%3:%4:%5:%6:%7")
                            .arg(file_)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(int(mode))
                            .arg(int(state))
                            .arg(palette.color(QPalette::Button).rgba())
                            .arg(palette.color(QPalette::ButtonText).rgba());
    QPixmap drawn;
    if (QPixmapCache::find(key, &drawn)) return drawn;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are uninitialised, and the SVG need not cover them all.
    image.fill(Qt::transparent);
    QSvgRenderer renderer(svg);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    QPainter painter(&image);
    renderer.render(&painter);
    // The painter must let go of the image before it is moved from.
    painter.end();
    drawn = QPixmap::fromImage(std::move(image));
    // As Qt's own engine does: the style makes a disabled or selected picture from it.
    if (mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
      QStyleOption option;
      option.palette = palette;
      drawn = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
    }
    QPixmapCache::insert(key, drawn);
    return drawn;
  }

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
  bool isNull() override { return svg_.isEmpty(); }
  QString key() const override { return QStringLiteral("kr-toolbar"); }
  // The copy takes over the text already read, so the file isn't opened again.
  QIconEngine* clone() const override { return new ToolbarIconEngine(*this); }

 private:
  // The SVG for `palette`, made again only when its colours change.
  const QByteArray& Svg(const QPalette& palette) {
    const QRgb face = palette.color(QPalette::Button).rgba();
    const QRgb text = palette.color(QPalette::ButtonText).rgba();
    // made_ is needed because 0 is itself a possible colour value and can't mark "nothing made
    // yet".
    if (!made_ || face != madeFace_ || text != madeText_) {
      madeSvg_ = SvgForPalette(svg_, palette);
      madeFace_ = face;
      madeText_ = text;
      made_ = true;
    }
    return madeSvg_;
  }

  QString file_;
  QIcon plain_;
  QByteArray svg_;
  bool made_ = false;
  QRgb madeFace_ = 0;
  QRgb madeText_ = 0;
  QByteArray madeSvg_;
};

}  // namespace

QByteArray SvgForPalette(const QByteArray& svg, const QPalette& palette) {
  const QColor face = palette.color(QPalette::Button);
  const QColor text = palette.color(QPalette::ButtonText);
  if (RelativeLuminance(face) >= RelativeLuminance(text)) return svg;
  const auto faint = [&face](const QColor& colour) {
    // The patterns accept three to six digits, but QColor reads only three or six of these; a
    // colour it can't read stays as it is.
    return colour.isValid() && ContrastRatio(colour, face) < kLeastContrast;
  };
  const QString ink = text.name(QColor::HexRgb);

  QString source = QString::fromUtf8(svg);
  // A stroke of one colour, and the stops of a gradient that a stroke is painted with.
  static const QRegularExpression stroke(QStringLiteral(R"re(\bstroke="(#[0-9A-Fa-f]{3,6})")re"));
  static const QRegularExpression strokeGradient(
      QStringLiteral(R"re(\bstroke="url\(#([^)"]+)\)")re"));
  static const QRegularExpression stop(QStringLiteral(R"re(\bstop-color="(#[0-9A-Fa-f]{3,6})")re"));
  // Only gradients named by a stroke are collected, so one used just for fills keeps its colours.
  // An id listed twice does no harm: its faint stops are already `ink` the second time.
  QStringList gradients;
  for (const QRegularExpressionMatch& match : strokeGradient.globalMatch(source))
    gradients << match.captured(1);
  source = ReplaceColours(source, stroke, faint, ink);
  for (const QString& id : gradients) {
    // The id is escaped because it may hold characters special to a pattern, and \1 makes the
    // closing tag match the opening one's kind.
    const QRegularExpression gradient(
        QStringLiteral(R"re(<(linear|radial)Gradient\b[^>]*\bid="%1"[\s\S]*?</\1Gradient>)re")
            .arg(QRegularExpression::escape(id)));
    // Searched afresh in the current text, since earlier replacements may have shifted positions:
    // "#000" can become seven characters long.
    const QRegularExpressionMatch found = gradient.match(source);
    if (!found.hasMatch()) continue;
    source.replace(found.capturedStart(), found.capturedLength(),
                   ReplaceColours(found.captured(), stop, faint, ink));
  }
  return source.toUtf8();
}

// The QIcon takes ownership of the engine.
QIcon ToolbarIcon(const QString& file) { return QIcon(new ToolbarIconEngine(file)); }
