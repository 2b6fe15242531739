#include "svg_icon.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include "utf8.h"

// The icons live in a static library: naming their initialiser keeps them in the program.
// Outside any namespace, as the initialiser requires.
static void InitIconResources() { Q_INIT_RESOURCE(kr); }

namespace {

// Parses its file on first use and draws each size (in device pixels) and mode once, when it
// is first asked for: a toolbar at 16 pixels never pays for the 256-pixel picture.
class SvgIconEngine final : public QIconEngine {
 public:
  explicit SvgIconEngine(QString path) : picture_(std::make_shared<Picture>(std::move(path))) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap drawn = pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state);
    drawn.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect, drawn);
  }

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const QSize natural = renderer() ? renderer()->defaultSize() : QSize();
    return natural.isEmpty() ? size : natural.scaled(size, Qt::KeepAspectRatio);
  }

  // `size` counts device pixels: QIcon asks for the logical size times the pixel ratio.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
    // Both states show the same picture.
    if (size.isEmpty() || !renderer()) return QPixmap();
    const Key key{size.width(), size.height(), mode};
    auto found = picture_->drawn.find(key);
    if (found == picture_->drawn.end())
      found = picture_->drawn.emplace(key, Draw(size, mode)).first;
    return found->second;
  }

  QString key() const override { return QStringLiteral("KrSvgIconEngine"); }
  QIconEngine* clone() const override { return new SvgIconEngine(*this); }
  bool isNull() override { return !renderer(); }

 private:
  using Key = std::tuple<int, int, QIcon::Mode>;
  // Shared by the copies that QIcon makes, so each size is drawn once per icon.
  struct Picture {
    explicit Picture(QString file) : path(std::move(file)) {}
    QString path;
    std::unique_ptr<QSvgRenderer> renderer;
    bool parsed = false;
    std::map<Key, QPixmap> drawn;
  };

  SvgIconEngine(const SvgIconEngine& other) = default;

  // The parsed file; null if it does not exist or is no valid SVG.
  QSvgRenderer* renderer() const {
    if (!picture_->parsed) {
      picture_->parsed = true;
      auto parsed = std::make_unique<QSvgRenderer>(picture_->path);
      if (parsed->isValid()) {
        parsed->setAspectRatioMode(Qt::KeepAspectRatio);
        picture_->renderer = std::move(parsed);
      }
    }
    return picture_->renderer.get();
  }

  QPixmap Draw(const QSize& size, QIcon::Mode mode) const {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer()->render(&painter);
    painter.end();
    QPixmap drawn = QPixmap::fromImage(std::move(image));
    // Disabled and selected pictures look as the style makes them from the normal one.
    if (mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
      QStyleOption option;
      option.palette = QApplication::palette();
      drawn = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
    }
    return drawn;
  }

  std::shared_ptr<Picture> picture_;
};

}  // namespace

QIcon LoadSvgIcon(std::string_view file) {
  static const bool initialised = (InitIconResources(), true);
  Q_UNUSED(initialised);
  return QIcon(new SvgIconEngine(QStringLiteral(":/icons/") + FromUtf8(file)));
}
