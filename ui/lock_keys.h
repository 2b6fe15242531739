#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>
#include <optional>

// Whether Caps Lock, Num Lock and Scroll Lock are on.
struct LockKeyState {
  bool caps = false;
  bool num = false;
  bool scroll = false;

  bool operator==(const LockKeyState&) const = default;
};

// The lock keys as the platform reports them (Xkb on X11, the key state on Windows); none
// where the platform does not tell them.
std::optional<LockKeyState> ReadLockKeys();

// Whether `key` (a Qt::Key) is one of the three lock keys, whose presses change their state.
bool IsLockKey(int key);

// Calls `changed` whenever the window system announces that a lock key's light went on or
// off, whichever program has the keyboard (Xkb's indicator notification on X11; elsewhere
// never). The announcement itself costs no request to the server.
class LockKeyWatcher : public QAbstractNativeEventFilter {
 public:
  explicit LockKeyWatcher(std::function<void()> changed);
  ~LockKeyWatcher() override;
  LockKeyWatcher(const LockKeyWatcher&) = delete;
  LockKeyWatcher& operator=(const LockKeyWatcher&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  std::function<void()> changed_;
  int xkbEventBase_ = -1;  // -1: no notifications to look for
};
