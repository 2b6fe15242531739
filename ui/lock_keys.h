#pragma once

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
