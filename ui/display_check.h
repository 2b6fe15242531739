#pragma once

#include <QString>

// Whether the window would find no display to open on: the window system is X11 or Wayland
// (as it is unless `platform`, the -platform option, or else QT_QPA_PLATFORM names another,
// such as offscreen) and neither DISPLAY nor WAYLAND_DISPLAY is set, nor -display given.
// Never on Windows.
bool MissingDisplay(const QString& platform, bool displayOption);

// "no display to open a window on (DISPLAY or WAYLAND_DISPLAY is not set)", in the user's
// language.
QString NoDisplayMessage();

// Why the toolkit could not start the window system, in the user's language, once it has given
// up with `toolkitMessage`: the X display that `display` (the -display option), or else
// DISPLAY, names cannot be opened; no window system is named `platform` (the -platform option,
// or else QT_QPA_PLATFORM; the ones there are are named); or else the toolkit's own words.
QString WindowSystemFailure(const QString& platform, const QString& display,
                            const QString& toolkitMessage);
