#include "windows_app.h"

#include <windows.h>

#include <QString>

#include "kr/windows_resources.h"

namespace kr::windows {

void MarkRunning() {
  // In the global namespace, so that an installer sees kr running in any session. The handle
  // is never closed: the system releases it when the process ends.
  CreateMutexW(nullptr, FALSE, L"" KR_RUNNING_MUTEX);
}

bool ShowInMessageBox(const QString& text, bool error) {
  if (GetConsoleWindow()) return false;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  GetStartupInfoW(&startup);
  if (startup.dwFlags & STARTF_USESTDHANDLES) return false;
  const UINT icon = error ? MB_ICONERROR : MB_ICONINFORMATION;
  MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(text.trimmed().utf16()), L"kr",
              MB_OK | MB_SETFOREGROUND | icon);
  return true;
}

}  // namespace kr::windows
