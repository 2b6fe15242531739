#include "display_check.h"

#include <QCoreApplication>
#include <QStringList>

bool MissingDisplay(const QString& platform, bool displayOption) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
  if (displayOption || qEnvironmentVariableIsSet("DISPLAY") ||
      qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
    return false;
  // A list of window systems to try in turn ("wayland;xcb"), each perhaps with its own
  // options after a colon; one that needs no display may open the window.
  const QString names = platform.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : platform;
  for (const QString& entry : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed();
    if (name != QLatin1String("xcb") && !name.startsWith(QLatin1String("wayland"))) return false;
  }
  return true;
#else
  Q_UNUSED(platform);
  Q_UNUSED(displayOption);
  return false;
#endif
}

QString NoDisplayMessage() {
  return QCoreApplication::translate(
      "Display", "no display to open a window on (DISPLAY or WAYLAND_DISPLAY is not set)");
}
