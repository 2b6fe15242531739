#include "list_colours.h"

#include <algorithm>
#include <cmath>

#include "kr/rendering.h"

namespace {

double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The guess colour's hue and saturation at `lightness`, in 8-bit channels as it is drawn.
QColor AtLightness(const QColor& hsl, double lightness) {
  return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), static_cast<float>(lightness))
      .toRgb();
}

// The lightness between `from` (unreadable) and `to` (readable) closest to `from` at which
// the colour is readable on `background`. Luminance grows with lightness at a fixed hue and
// saturation, so readability changes once on the way.
QColor ClosestReadable(const QColor& hsl, double from, double to, const QColor& background) {
  for (int step = 0; step < 40; ++step) {
    const double middle = (from + to) / 2;
    if (ContrastRatio(AtLightness(hsl, middle), background) >= kMinimumContrast)
      to = middle;
    else
      from = middle;
  }
  return AtLightness(hsl, to);
}

}  // namespace

double RelativeLuminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableGuessColour(const QColor& background) {
  const QColor guess = GuessColour();
  if (ContrastRatio(guess, background) >= kMinimumContrast) return guess;
  const QColor hsl = guess.toHsl();
  const double lightness = hsl.lightnessF();
  // White reaches the minimum against every background that black does not, so one of the
  // two directions always succeeds; prefer the one away from the background.
  const bool lighter = RelativeLuminance(background) < RelativeLuminance(guess) ||
                       ContrastRatio(Qt::black, background) < kMinimumContrast;
  return lighter ? ClosestReadable(hsl, lightness, 1.0, background)
                 : ClosestReadable(hsl, lightness, 0.0, background);
}
