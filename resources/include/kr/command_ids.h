#pragma once

#include <cstdint>

// Command identifiers of the menu, the toolbar and the accelerators.
namespace kr::cmd {

inline constexpr std::uint32_t ID_BOOK_STANDARD = 32772;
inline constexpr std::uint32_t ID_BOOK_CLASSIC = 32774;
inline constexpr std::uint32_t ID_BOOK_NOMONSTERS = 32775;
inline constexpr std::uint32_t ID_SHOW_SPELLBOOK = 32777;
inline constexpr std::uint32_t ID_VIEW_FINISHED = 32778;
inline constexpr std::uint32_t ID_VIEW_GESTURECOUNT = 32780;
inline constexpr std::uint32_t ID_BOOK_HEXBINDERS = 32785;

inline constexpr std::uint32_t ID_FILE_PRINT = 57607;
inline constexpr std::uint32_t ID_EDIT_COPY = 57634;
inline constexpr std::uint32_t ID_EDIT_CUT = 57635;
inline constexpr std::uint32_t ID_EDIT_PASTE = 57637;
inline constexpr std::uint32_t ID_EDIT_UNDO = 57643;
inline constexpr std::uint32_t ID_APP_ABOUT = 57664;
inline constexpr std::uint32_t ID_APP_EXIT = 57665;
inline constexpr std::uint32_t ID_HELP_REMOTE = 57670;
inline constexpr std::uint32_t ID_NEXT_PANE = 57680;
inline constexpr std::uint32_t ID_PREV_PANE = 57681;

inline constexpr std::uint32_t ID_VIEW_TOOLBAR = 59392;
inline constexpr std::uint32_t ID_VIEW_STATUS_BAR = 59393;

inline constexpr std::uint32_t ID_INDICATOR_CAPS = 59137;
inline constexpr std::uint32_t ID_INDICATOR_NUM = 59138;
inline constexpr std::uint32_t ID_INDICATOR_SCRL = 59139;

// Resource ids of the frame (menu, accelerators, toolbar, icon, title) and the two status icons.
inline constexpr std::uint32_t IDR_MAINFRAME = 128;
inline constexpr std::uint32_t IDI_OK = 137;
inline constexpr std::uint32_t IDI_WARNING = 138;

// Dialog templates.
inline constexpr std::uint32_t IDD_ABOUTBOX = 100;
inline constexpr std::uint32_t IDD_SPELLBOOK = 135;
inline constexpr std::uint32_t IDC_SPELLBOOK_TEXT = 1001;

// String rows that are no command.
inline constexpr std::uint32_t IDS_APP_TITLE = 57344;
inline constexpr std::uint32_t IDS_IDLE_MESSAGE = 57345;

}  // namespace kr::cmd
