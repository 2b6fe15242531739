#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// What a native window message says about the window's system menu: an item highlighted
// (`command`, its system command) or the menu closed. Only Windows tells it to the program;
// elsewhere the window manager owns that menu.
struct SystemMenuSelection {
  bool closed = false;
  std::uint32_t command = 0;
};

std::optional<SystemMenuSelection> DecodeSystemMenuSelection(const QByteArray& eventType,
                                                             const void* message);

// The prompt that the message pane shows while the system menu's item `systemCommand`
// (SC_SIZE 0xF000 and up) is highlighted; empty for an item that has none.
QString SystemCommandPrompt(std::uint32_t systemCommand);
