#include "display_check.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <QStringList>

#ifdef KR_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace {

class Texts {
  Q_DECLARE_TR_FUNCTIONS(Display)
};

// The window systems of a list such as "wayland;xcb", each without its options ("xcb:x=1").
QStringList PlatformNames(const QString& platform) {
  const QString names = platform.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : platform;
  QStringList list;
  for (const QString& entry : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    list << entry.section(QLatin1Char(':'), 0, 0).trimmed();
  return list;
}

// The names of the window systems that the toolkit's platform plugins offer, where it looks
// for them.
QStringList PlatformPlugins() {
  QStringList folders;
  for (const QString& path : QCoreApplication::libraryPaths())
    folders << QDir(path).filePath(QStringLiteral("platforms"));
  const QString extra = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
  if (!extra.isEmpty()) folders << extra;
  QStringList names;
  for (const QString& folder : folders) {
    const QDir dir(folder);
    for (const QString& file : dir.entryList(QDir::Files)) {
      if (!QLibrary::isLibrary(file)) continue;
      const QJsonObject data =
          QPluginLoader(dir.filePath(file)).metaData().value(QStringLiteral("MetaData")).toObject();
      for (const QJsonValue key : data.value(QStringLiteral("Keys")).toArray())
        if (!names.contains(key.toString(), Qt::CaseInsensitive)) names << key.toString();
    }
  }
  names.sort(Qt::CaseInsensitive);
  return names;
}

// Whether the X display named (or the one DISPLAY names) can be opened; true where kr has no
// X11 to ask.
bool OpensXDisplay(const QString& display) {
#ifdef KR_HAVE_X11
  const QByteArray name = display.toLocal8Bit();
  ::Display* opened = XOpenDisplay(name.isEmpty() ? nullptr : name.constData());
  if (opened) XCloseDisplay(opened);
  return opened != nullptr;
#else
  Q_UNUSED(display);
  return true;
#endif
}

}  // namespace

bool MissingDisplay(const QString& platform, bool displayOption) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
  if (displayOption || qEnvironmentVariableIsSet("DISPLAY") ||
      qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
    return false;
  // A list of window systems to try in turn ("wayland;xcb"), each perhaps with its own
  // options after a colon; one that needs no display may open the window.
  for (const QString& name : PlatformNames(platform))
    if (name != QLatin1String("xcb") && !name.startsWith(QLatin1String("wayland"))) return false;
  return true;
#else
  Q_UNUSED(platform);
  Q_UNUSED(displayOption);
  return false;
#endif
}

QString NoDisplayMessage() {
  return Texts::tr("no display to open a window on (DISPLAY or WAYLAND_DISPLAY is not set)");
}

QString WindowSystemFailure(const QString& platform, const QString& display,
                            const QString& toolkitMessage) {
  const QStringList names = PlatformNames(platform);
  // Where X11 was to be tried (named, or as the default with an X display named).
  const QString xDisplay = display.isEmpty() ? qEnvironmentVariable("DISPLAY") : display;
  const bool x11 =
      names.contains(QLatin1String("xcb")) ||
      (names.isEmpty() && !xDisplay.isEmpty() && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"));
  if (x11 && !OpensXDisplay(xDisplay))
    return Texts::tr("cannot open the X display %1").arg(xDisplay);
  if (!names.isEmpty()) {
    const QStringList plugins = PlatformPlugins();
    const bool noneThere = std::none_of(names.begin(), names.end(), [&](const QString& name) {
      return plugins.contains(name, Qt::CaseInsensitive);
    });
    if (noneThere)
      return Texts::tr("no window system named %1; the window systems are: %2")
          .arg(names.join(QLatin1Char(';')),
               plugins.isEmpty() ? Texts::tr("none") : plugins.join(QStringLiteral(", ")));
  }
  return Texts::tr("the window system could not be started: %1")
      .arg(toolkitMessage.section(QLatin1Char('\n'), 0, 0));
}
