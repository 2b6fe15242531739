#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "kr/command_ids.h"

// The frame's resources as plain data: menu 128, accelerator table 128, toolbar 128, the
// status-bar indicators, the string table and the icons. The program builds its window from
// these tables; nothing here depends on a window system.
namespace kr::res {

// One item of a drop-down menu; ID_SEPARATOR marks a separator line.
struct MenuItem {
  std::uint32_t commandId;
  std::string_view text;  // with its "&" mnemonic; a "\t" starts the shortcut shown
};

struct Menu {
  std::string_view text;
  std::span<const MenuItem> items;
};

// One accelerator: a virtual-key entry without menu-bar highlighting.
struct Accelerator {
  std::string_view keys;  // portable key text, e.g. "Ctrl+V", "Shift+Ins"
  std::uint32_t commandId;
};

// One toolbar position; ID_SEPARATOR marks a separator, which has no picture.
struct ToolBarButton {
  std::uint32_t commandId;
  std::string_view iconFile;
};

struct IconRow {
  std::uint32_t id;
  std::string_view file;
};

// Menu 128, in order.
std::span<const Menu> MainMenu();

// Accelerator table 128, in order.
std::span<const Accelerator> Accelerators();

// Toolbar 128, left to right, with its separators.
std::span<const ToolBarButton> ToolBar();

// The status bar's panes, left to right: the message pane (ID_SEPARATOR), then the lock keys.
std::span<const std::uint32_t> StatusIndicators();

// Icons 128 (the application), 137 (histories consistent) and 138 (warning).
std::span<const IconRow> Icons();

// The string row `id`, if the table has one.
std::optional<std::string_view> FindString(std::uint32_t id);

// A command's status-bar prompt: its string up to the newline (the whole string if none).
std::string_view Prompt(std::string_view row);

// A command's tooltip: its string after the newline, empty if none.
std::string_view ToolTip(std::string_view row);

// The string that the message pane shows for the system menu's command `systemCommand`
// (SC_SIZE 0xF000 and up), if the table has one.
std::optional<std::string_view> SystemCommandPrompt(std::uint32_t systemCommand);

// The icon file of resource `id`, if there is one.
std::optional<std::string_view> IconFile(std::uint32_t id);

}  // namespace kr::res
