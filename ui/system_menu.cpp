#include "system_menu.h"

#if defined(_WIN32)

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

std::optional<SystemMenuSelection> DecodeSystemMenuSelection(const QByteArray& eventType,
                                                             const void* message) {
  if (eventType != "windows_generic_MSG" || !message) return std::nullopt;
  const MSG& msg = *static_cast<const MSG*>(message);
  if (msg.message != WM_MENUSELECT) return std::nullopt;
  const UINT item = LOWORD(msg.wParam);
  const UINT flags = HIWORD(msg.wParam);
  if (flags == 0xFFFF && msg.lParam == 0) return SystemMenuSelection{true, 0};
  if ((flags & MF_SYSMENU) == 0 || (flags & MF_POPUP) != 0) return std::nullopt;
  return SystemMenuSelection{false, item};
}

#else

std::optional<SystemMenuSelection> DecodeSystemMenuSelection(const QByteArray&, const void*) {
  return std::nullopt;
}

#endif
