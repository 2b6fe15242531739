#pragma once

// Included after Qt and Xlib: Xlib's macros (None, Bool, KeyPress...) would clash with Qt's
// names.
#include <QGuiApplication>

// The display the toolkit's windows are on; null away from X11.
inline Display* QtX11Display() {
  const auto* x11 =
      qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->display() : nullptr;
}
