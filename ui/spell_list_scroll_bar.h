#pragma once

#include <QImage>
#include <QRect>
#include <QScrollBar>
#include <QSize>
#include <utility>
#include <vector>

// A list's scroll bar: drawn by the style as any scroll bar is, but cheaper on the keystroke
// path. A new range or page step repaints it only when it moves or resizes the slider or
// changes whether the bar is at an end or can scroll at all: a list's ranges change on most
// keystrokes, mostly by less than a pixel of the slider. When it does change, the bar renders
// its new picture at once, band by band (QWidget::render of a part at a time, which is what Qt
// paints for that part), and the paint that follows shows that picture: Qt's raster engine
// hands every fill of 96 rows or more to its thread pool and waits for it, which costs a small
// bar far more than the fill itself. A picture that shows the style fills the whole bar
// opaquely also tells Qt that nothing behind the bar needs painting. The bar keeps the last
// few pictures, so that a list that returns to a length it had lately (a gesture typed and
// taken back) shows its bar again without drawing it; anything else that reaches the bar
// (the mouse, a style's animation, a new palette, a paint of Qt's own) drops them.
class CListScrollBar : public QScrollBar {
 public:
  explicit CListScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

  // Device rows of one band: a fill or an outline of fewer than 96 rows stays in the calling
  // thread.
  static constexpr int kBandRows = 95;
  static constexpr std::size_t kKeptPictures = 8;

  // Whether a change renders the bar's picture ahead of its paint: for a style that draws the
  // bar in place (not one that fades it in and out) at a whole device pixel ratio, at which
  // the bar's picture has the pixels the bar has in the window.
  bool DrawsPictures() const;
  // Renders the picture of the bar as it is now for its next paint, or takes the one kept of
  // this look; false when it draws none (hidden, or no DrawsPictures()) or the style leaves
  // part of it transparent.
  bool DrawPicture();
  // The picture for the next paint.
  const QImage& Picture() const { return picture_; }
  std::size_t KeptPictures() const { return kept_.size(); }

 protected:
  bool event(QEvent* event) override;
  void sliderChange(SliderChange change) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Look {
    QRect slider;
    bool atMinimum = false;
    bool atMaximum = false;
    bool scrolls = false;

    bool operator==(const Look&) const = default;
  };
  // Everything of the bar's own that its picture shows.
  struct State {
    QSize size;
    qreal ratio = 0;
    const QStyle* style = nullptr;
    qint64 palette = 0;
    int flags = 0;
    int direction = 0;
    int minimum = 0;
    int maximum = 0;
    int position = 0;
    int value = 0;
    int singleStep = 0;
    int pageStep = 0;
    bool upsideDown = false;

    bool operator==(const State&) const = default;
  };

  Look CurrentLook() const;
  State CurrentState() const;
  void SetOpaque(bool opaque);
  // The picture shown from now on may not be one drawn before.
  void ForgetPictures();

  Look shown_;
  QImage picture_;
  State pictured_;
  // Opaque pictures of recent looks, the newest first.
  std::vector<std::pair<State, QImage>> kept_;
  // The picture is the bar as it is now, for the next paint.
  bool pictureReady_ = false;
  bool rendering_ = false;
  // The bar said it is opaque (WA_OpaquePaintEvent) from a picture it drew.
  bool opaqueByPicture_ = false;
};
