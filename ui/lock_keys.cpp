#include "lock_keys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdint>
#include <utility>

bool IsLockKey(int key) {
  return key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock;
}

LockKeyWatcher::~LockKeyWatcher() {
  if (xkbEventBase_ >= 0 && QCoreApplication::instance())
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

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

// Xlib after Qt: its macros (None, Bool, KeyPress...) would clash with Qt's names.
#include <X11/XKBlib.h>

#include "x11_display.h"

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
  Display* display = QtX11Display();
  if (!display) return std::nullopt;
  return LockKeyState{IndicatorOn(display, "Caps Lock"), IndicatorOn(display, "Num Lock"),
                      IndicatorOn(display, "Scroll Lock")};
}

LockKeyWatcher::LockKeyWatcher(std::function<void()> changed) : changed_(std::move(changed)) {
  Display* display = QtX11Display();
  int opcode = 0;
  int eventBase = 0;
  int errorBase = 0;
  int major = XkbMajorVersion;
  int minor = XkbMinorVersion;
  if (!display || !XkbQueryExtension(display, &opcode, &eventBase, &errorBase, &major, &minor))
    return;
  // Only this one kind is added; what the toolkit selects for itself stays as it is.
  if (!XkbSelectEvents(display, XkbUseCoreKbd, XkbIndicatorStateNotifyMask,
                       XkbIndicatorStateNotifyMask))
    return;
  XFlush(display);
  xkbEventBase_ = eventBase;
  QCoreApplication::instance()->installNativeEventFilter(this);
}

bool LockKeyWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t" || !message) return false;
  // Every Xkb event has the extension's event code first and its own kind second.
  const auto* event = static_cast<const std::uint8_t*>(message);
  if ((event[0] & 0x7f) == xkbEventBase_ && event[1] == XkbIndicatorStateNotify && changed_)
    changed_();
  return false;
}

#else

std::optional<LockKeyState> ReadLockKeys() { return std::nullopt; }

#endif

#if defined(_WIN32) || !defined(KR_HAVE_XKB)

// No event announces a change here; the window reads the keys on its own occasions.
LockKeyWatcher::LockKeyWatcher(std::function<void()> changed) : changed_(std::move(changed)) {}

bool LockKeyWatcher::nativeEventFilter(const QByteArray&, void*, qintptr*) { return false; }

#endif
