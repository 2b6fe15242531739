#pragma once

#include <QColor>
#include <QImage>
#include <cstdlib>

// Whether two colours are within `tolerance` of each other in every channel.
inline bool ColoursNear(const QColor& a, const QColor& b, int tolerance) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// The pixels of `image` within `tolerance` of `colour`.
inline int PixelsNear(const QImage& image, const QColor& colour, int tolerance) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (ColoursNear(image.pixelColor(x, y), colour, tolerance)) ++count;
  return count;
}
