#include "dialog_units.h"

#include <QFontMetrics>
#include <QString>

CDialogUnits::CDialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  // The average over the Latin letters, rounded, as dialog units define it.
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  baseX = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
  baseY = metrics.height();
}

int CDialogUnits::X(int units) const { return (units * baseX + 2) / 4; }

int CDialogUnits::Y(int units) const { return (units * baseY + 4) / 8; }
