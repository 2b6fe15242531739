/*
 * Renders the scroll bar into an image when its value or look changes, so that the paint that
 * follows only copies it. sliderChange leads to DrawPicture, which takes a kept picture of the
 * same state or renders one through paintEvent, where rendering_ tells this inner call from a
 * paint of the window. A picture serves one paint, and only while the bar's state still matches
 * it; otherwise Qt paints the bar and the kept pictures go.
 */
#include "spell_list_scroll_bar.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Whether every pixel of `image` (premultiplied ARGB) is opaque.
bool Opaque(const QImage& image) {
  // The alphas are combined with AND, so a single pixel below 0xff clears a bit that stays
  // cleared.
  QRgb alpha = 0xff000000;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) alpha &= line[x];
  }
  return (alpha & 0xff000000) == 0xff000000;
}

}  // namespace

CListScrollBar::CListScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

// The slider is compared as the style's pixel rectangle, so a range change too small to move it
// yields an equal look.
CListScrollBar::Look CListScrollBar::CurrentLook() const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
          value() == minimum(), value() == maximum(), minimum() != maximum()};
}

CListScrollBar::State CListScrollBar::CurrentState() const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  return {size(),
          devicePixelRatio(),
          style(),
          option.palette.cacheKey(),
          static_cast<int>(option.state),
          static_cast<int>(option.direction),
          option.minimum,
          option.maximum,
          option.sliderPosition,
          option.sliderValue,
          option.singleStep,
          option.pageStep,
          option.upsideDown};
}

bool CListScrollBar::DrawsPictures() const {
  const qreal ratio = devicePixelRatio();
  return ratio >= 1 && ratio == std::floor(ratio) &&
         !style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this);
}

void CListScrollBar::ForgetPictures() {
  pictureReady_ = false;
  kept_.clear();
}

bool CListScrollBar::event(QEvent* event) {
  // Whatever reaches the bar may change what it shows (the mouse over a part of it, a style's
  // animation, a new palette): the next paint is Qt's own.
  if (event->type() != QEvent::Paint) ForgetPictures();
  switch (event->type()) {
    // From here on the style may draw the bar otherwise: the next picture tells again.
    case QEvent::Enter:
    case QEvent::MouseButtonPress:
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
      SetOpaque(false);
      break;
    default:
      break;
  }
  return QScrollBar::event(event);
}

void CListScrollBar::sliderChange(SliderChange change) {
  if (change == SliderRangeChange || change == SliderStepsChange) {
    const Look now = CurrentLook();
    const bool transient = style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this);
    // shown_ is the look last drawn, not that of the last change, so small changes add up until
    // the slider moves by a pixel.
    if (now == shown_ && !transient) return;
  }
  QScrollBar::sliderChange(change);
  DrawPicture();
}

bool CListScrollBar::DrawPicture() {
  // Cleared first, so that each early return leaves the next paint to Qt.
  pictureReady_ = false;
  shown_ = CurrentLook();
  if (!isVisible() || !DrawsPictures()) return false;
  pictured_ = CurrentState();
  const auto kept = std::find_if(kept_.begin(), kept_.end(),
                                 [this](const auto& each) { return each.first == pictured_; });
  if (kept != kept_.end()) {
    // Moves the match to the front and keeps the order of the rest, so the entry dropped at the
    // limit is the one unused for longest.
    std::rotate(kept_.begin(), kept, kept + 1);
    picture_ = kept_.front().second;
    SetOpaque(true);
    pictureReady_ = true;
    return true;
  }
  const int ratio = static_cast<int>(devicePixelRatio());
  const QSize device = size() * ratio;
  // A picture still shared with kept_ is not detached; a new image leaves the kept pixels alone
  // and saves copying them.
  if (picture_.size() != device || !picture_.isDetached())
    picture_ = QImage(device, QImage::Format_ARGB32_Premultiplied);
  // A reused image may still be RGB32 from its last use, and the opacity test needs its alpha.
  picture_.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
  picture_.setDevicePixelRatio(ratio);
  // The render flags are empty, so no background is drawn and whatever the style leaves out stays
  // transparent for the test.
  picture_.fill(Qt::transparent);
  rendering_ = true;
  // Bands are counted in the bar's own rows: at a ratio of 2, 95 / 2 gives 47, which is 94 device
  // rows.
  const int rows = std::max(1, kBandRows / ratio);
  for (int top = 0; top < height(); top += rows)
    render(&picture_, QPoint(0, top), QRegion(0, top, width(), std::min(rows, height() - top)),
           RenderFlags());
  rendering_ = false;
  const bool opaque = Opaque(picture_);
  SetOpaque(opaque);
  if (!opaque) return false;
  // Opaque, it is shown as it is.
  picture_.reinterpretAsFormat(QImage::Format_RGB32);
  kept_.emplace(kept_.begin(), pictured_, picture_);
  if (kept_.size() > kKeptPictures) kept_.pop_back();
  pictureReady_ = true;
  return true;
}

void CListScrollBar::paintEvent(QPaintEvent* event) {
  if (rendering_) {
    QScrollBar::paintEvent(event);
    return;
  }
  shown_ = CurrentLook();
  // The exchange uses the picture up even when the state no longer matches.
  if (std::exchange(pictureReady_, false) && pictured_ == CurrentState()) {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture_);
    return;
  }
  ForgetPictures();
  QScrollBar::paintEvent(event);
}

void CListScrollBar::SetOpaque(bool opaque) {
  // Keeps repeated pictures of the same opacity from setting the attribute or asking for a repaint
  // again.
  if (opaque == opaqueByPicture_) return;
  opaqueByPicture_ = opaque;
  setAttribute(Qt::WA_OpaquePaintEvent, opaque);
  // What lies behind shows again where the style leaves the bar transparent.
  if (!opaque) update();
}
