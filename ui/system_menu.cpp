/*
 * Turns the highlighted item of a window's system menu into a line of help text.
 * DecodeSystemMenuSelection picks menu messages out of the native events and yields an item's
 * command or the news that the menu closed; SystemCommandPrompt maps such a command to its
 * translated text. Neither keeps state between calls.
 */
#include "system_menu.h"

#include <QCoreApplication>
#include <algorithm>
#include <iterator>

#include "command_ids.h"

namespace {

struct Prompt {
  std::uint32_t id;  // IDS_SC_SIZE + (system command - SC_SIZE) / 16
  const char* text;
};

// Rows are found by id, not by position, so their order is free and a command may have no row. The
// texts are only marked for translation here; each lookup translates its own.
constexpr Prompt kPrompts[] = {
    {kr::cmd::IDS_SC_SIZE, QT_TRANSLATE_NOOP("SystemMenu", "Change the window size")},
    {kr::cmd::IDS_SC_MOVE, QT_TRANSLATE_NOOP("SystemMenu", "Change the window position")},
    {kr::cmd::IDS_SC_MINIMIZE, QT_TRANSLATE_NOOP("SystemMenu", "Reduce the window to an icon")},
    {kr::cmd::IDS_SC_MAXIMIZE, QT_TRANSLATE_NOOP("SystemMenu", "Enlarge the window to full size")},
    {kr::cmd::IDS_SC_NEXTWINDOW,
     QT_TRANSLATE_NOOP("SystemMenu", "Switch to the next document window")},
    {kr::cmd::IDS_SC_PREVWINDOW,
     QT_TRANSLATE_NOOP("SystemMenu", "Switch to the previous document window")},
    {kr::cmd::IDS_SC_CLOSE,
     QT_TRANSLATE_NOOP("SystemMenu", "Close the active window and prompts to save the documents")},
    {kr::cmd::IDS_SC_RESTORE, QT_TRANSLATE_NOOP("SystemMenu", "Restore the window to normal size")},
    {kr::cmd::IDS_SC_TASKLIST, QT_TRANSLATE_NOOP("SystemMenu", "Activate Task List")},
};

// The system menu's first command; each further one is 16 higher, as is its prompt's row by 1.
constexpr std::uint32_t kScSize = 0xF000;

}  // namespace

QString SystemCommandPrompt(std::uint32_t systemCommand) {
  // A smaller value would wrap round in the unsigned subtraction below.
  if (systemCommand < kScSize) return QString();
  // The division drops the low four bits, which Windows uses internally: 0xF060 gives offset 6,
  // and 0xF012 gives 1 just as 0xF010 does.
  const std::uint32_t id = kr::cmd::IDS_SC_SIZE + (systemCommand - kScSize) / 16;
  const auto prompt = std::find_if(std::begin(kPrompts), std::end(kPrompts),
                                   [id](const Prompt& p) { return p.id == id; });
  return prompt == std::end(kPrompts) ? QString()
                                      : QCoreApplication::translate("SystemMenu", prompt->text);
}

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
  // Windows reports a closed menu with all flags set and no menu handle. This test must come
  // first, since 0xFFFF includes MF_POPUP and the next one would discard it.
  if (flags == 0xFFFF && msg.lParam == 0) return SystemMenuSelection{true, 0};
  // With MF_POPUP the low word is a submenu's position, not a command.
  if ((flags & MF_SYSMENU) == 0 || (flags & MF_POPUP) != 0) return std::nullopt;
  return SystemMenuSelection{false, item};
}

#else

std::optional<SystemMenuSelection> DecodeSystemMenuSelection(const QByteArray&, const void*) {
  return std::nullopt;
}

#endif
