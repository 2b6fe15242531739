#include "lock_keys.h"

#if defined(_WIN32)

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

std::optional<LockKeyState> ReadLockKeys() {
  // The low bit of a toggle key's state is set while the key is on.
  const auto on = [](int key) { return (GetKeyState(key) & 1) != 0; };
  return LockKeyState{on(VK_CAPITAL), on(VK_NUMLOCK), on(VK_SCROLL)};
}

#elif defined(KR_HAVE_XKB)

#include <QGuiApplication>

// Xlib after Qt: its macros (None, Bool, KeyPress...) would clash with Qt's names.
#include <X11/XKBlib.h>

namespace {

bool IndicatorOn(Display* display, const char* name) {
  const Atom atom = XInternAtom(display, name, True);
  if (atom == 0) return false;
  int on = 0;
  if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr)) return false;
  return on != 0;
}

}  // namespace

std::optional<LockKeyState> ReadLockKeys() {
  const auto* x11 =
      qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return std::nullopt;
  return LockKeyState{IndicatorOn(display, "Caps Lock"), IndicatorOn(display, "Num Lock"),
                      IndicatorOn(display, "Scroll Lock")};
}

#else

std::optional<LockKeyState> ReadLockKeys() { return std::nullopt; }

#endif
