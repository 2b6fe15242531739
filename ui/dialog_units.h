#pragma once

#include <QFont>
#include <QMargins>
#include <QSize>

// The dialogs' layouts measure in dialog units: a horizontal unit is a quarter of the font's
// average character width, a vertical unit an eighth of its height. Converting with the
// dialog's own font keeps their proportions whatever font the platform uses.
class CDialogUnits {
 public:
  explicit CDialogUnits(const QFont& font);

  int X(int units) const;
  int Y(int units) const;
  QSize Size(int width, int height) const { return {X(width), Y(height)}; }
  QMargins Margins(int left, int top, int right, int bottom) const {
    return {X(left), Y(top), X(right), Y(bottom)};
  }

 private:
  int baseX = 0;
  int baseY = 0;
};
