#pragma once

#include <QColor>

#include "kr/rendering.h"

// The colour of guessed gestures as the core defines it.
inline QColor GuessColour() { return QColor(kr::kGuessRed, kr::kGuessGreen, kr::kGuessBlue); }

// Contrast as the accessibility guidelines define it: relative luminance of sRGB colours and
// the ratio (L1 + 0.05) / (L2 + 0.05) of the lighter to the darker, from 1 to 21.
double RelativeLuminance(const QColor& colour);
double ContrastRatio(const QColor& a, const QColor& b);

// The contrast below which text is hard to read.
inline constexpr double kMinimumContrast = 4.5;

// The colour of guessed gestures on `background`: the guess colour itself wherever it is
// readable there, else the red of the same hue and saturation that is closest to it in
// lightness and still reaches kMinimumContrast (lighter on dark backgrounds, darker on the
// few mid-grey ones that no lighter red can reach).
QColor ReadableGuessColour(const QColor& background);
