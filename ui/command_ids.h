#pragma once

#include <cstdint>

// The identifiers of the frame's commands, panes and pictures: the ids the menu, the toolbar,
// the keys and the system menu's prompts are known by, and the panel's controls.
namespace kr::cmd {

inline constexpr std::uint32_t ID_BOOK_STANDARD = 32772;
inline constexpr std::uint32_t ID_BOOK_CLASSIC = 32774;
inline constexpr std::uint32_t ID_BOOK_NOMONSTERS = 32775;
inline constexpr std::uint32_t ID_SHOW_SPELLBOOK = 32777;
inline constexpr std::uint32_t ID_VIEW_FINISHED = 32778;
inline constexpr std::uint32_t ID_VIEW_GESTURECOUNT = 32780;
inline constexpr std::uint32_t ID_BOOK_HEXBINDERS = 32785;
inline constexpr std::uint32_t ID_VIEW_FOLLOW_CLIPBOARD = 32786;
inline constexpr std::uint32_t ID_VIEW_ALWAYS_ON_TOP = 32787;
inline constexpr std::uint32_t ID_VIEW_OTHER_WIZARDS = 32788;

inline constexpr std::uint32_t ID_FILE_OPEN = 57601;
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

// The frame's client window.
inline constexpr std::uint32_t ID_PANE_FIRST = 59648;

// The spell panel's child controls, in creation order.
inline constexpr std::uint32_t IDC_LEFT_HISTORY = 5438;
inline constexpr std::uint32_t IDC_RIGHT_HISTORY = 5439;
inline constexpr std::uint32_t IDC_STATUS_ICON = 5440;
inline constexpr std::uint32_t IDC_LEFT_STATUS = 5441;
inline constexpr std::uint32_t IDC_RIGHT_STATUS = 5442;
inline constexpr std::uint32_t IDC_FINISHED_CAPTION = 5443;
inline constexpr std::uint32_t IDC_NEXT_CAPTION = 5444;
inline constexpr std::uint32_t IDC_LEFT_FINISHED = 5445;
inline constexpr std::uint32_t IDC_RIGHT_FINISHED = 5446;
inline constexpr std::uint32_t IDC_LEFT_NEXT = 5447;
inline constexpr std::uint32_t IDC_RIGHT_NEXT = 5448;

// The application's icon and the panel's two status icons.
inline constexpr std::uint32_t IDR_MAINFRAME = 128;
inline constexpr std::uint32_t IDI_OK = 137;
inline constexpr std::uint32_t IDI_WARNING = 138;

// Prompts of the window's system menu: IDS_SC_SIZE + (system command - SC_SIZE) / 16.
inline constexpr std::uint32_t IDS_SC_SIZE = 61184;
inline constexpr std::uint32_t IDS_SC_MOVE = 61185;
inline constexpr std::uint32_t IDS_SC_MINIMIZE = 61186;
inline constexpr std::uint32_t IDS_SC_MAXIMIZE = 61187;
inline constexpr std::uint32_t IDS_SC_NEXTWINDOW = 61188;
inline constexpr std::uint32_t IDS_SC_PREVWINDOW = 61189;
inline constexpr std::uint32_t IDS_SC_CLOSE = 61190;
inline constexpr std::uint32_t IDS_SC_RESTORE = 61202;
inline constexpr std::uint32_t IDS_SC_TASKLIST = 61203;

}  // namespace kr::cmd
