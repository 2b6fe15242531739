/*
 * Keeps the frame's menus, keys, toolbar, status panes, strings and icons in constant tables and
 * hands them out as spans and string views. The views point into static storage, so a caller may
 * keep them as long as the program runs. A command id ties the tables together: the id of a menu
 * item or button is also the key of its row in the string table. FindString returns that row
 * whole, and Prompt and ToolTip split it; SystemCommandPrompt first turns a system command into a
 * row id.
 */
#include "kr/resource_data.h"

#include <algorithm>
#include <iterator>

namespace kr::res {

namespace {

using namespace kr::cmd;

constexpr MenuItem kFileMenu[] = {
    {ID_APP_EXIT, "E&xit"},
    {ID_FILE_PRINT, "&Print"},
};

// The part after the tab is mere text. The key itself comes from kAccelerators, so a changed
// shortcut has to be changed in both tables.
constexpr MenuItem kEditMenu[] = {
    {ID_EDIT_PASTE, "&Paste\tCtrl+V"},
};

constexpr MenuItem kViewMenu[] = {
    {ID_VIEW_GESTURECOUNT, "&Gesture Count"},
    {ID_VIEW_FINISHED, "&Finished Spells"},
    {ID_SEPARATOR, ""},
    {ID_VIEW_TOOLBAR, "&Toolbar"},
    {ID_VIEW_STATUS_BAR, "&Status Bar"},
};

constexpr MenuItem kSpellBookMenu[] = {
    {ID_BOOK_STANDARD, "KR &Standard"},
    {ID_BOOK_CLASSIC, "KR &Classic"},
    {ID_BOOK_NOMONSTERS, "KR &NoMonsters"},
    {ID_BOOK_HEXBINDERS, "&Hexbinders"},
    {ID_SEPARATOR, ""},
    {ID_SHOW_SPELLBOOK, "Show Spell &Book"},
};

constexpr MenuItem kHelpMenu[] = {
    {ID_APP_ABOUT, "&About"},
    {ID_HELP_REMOTE, "&Help (remote)"},
};

constexpr Menu kMainMenu[] = {
    {"&File", kFileMenu}, {"&Edit", kEditMenu},
    {"&View", kViewMenu}, {"&Spell Book", kSpellBookMenu},
    {"&Help", kHelpMenu},
};

// Copy, paste, cut and undo have two keys each, for example Ctrl+V and Shift+Ins for paste. No key
// text occurs twice.
constexpr Accelerator kAccelerators[] = {
    {"Ctrl+C", ID_EDIT_COPY},   {"Ctrl+V", ID_EDIT_PASTE},    {"Alt+Backspace", ID_EDIT_UNDO},
    {"Shift+Del", ID_EDIT_CUT}, {"F6", ID_NEXT_PANE},         {"Shift+F6", ID_PREV_PANE},
    {"Ctrl+Ins", ID_EDIT_COPY}, {"Shift+Ins", ID_EDIT_PASTE}, {"Ctrl+X", ID_EDIT_CUT},
    {"Ctrl+Z", ID_EDIT_UNDO},
};

constexpr ToolBarButton kToolBar[] = {
    {ID_EDIT_PASTE, "paste.svg"},
    {ID_SEPARATOR, ""},
    {ID_FILE_PRINT, "print.svg"},
    {ID_SEPARATOR, ""},
    {ID_VIEW_GESTURECOUNT, "gesture_count.svg"},
    {ID_VIEW_FINISHED, "finished.svg"},
    {ID_SEPARATOR, ""},
    {ID_SHOW_SPELLBOOK, "spellbook.svg"},
    {ID_SEPARATOR, ""},
    {ID_APP_ABOUT, "app.svg"},
};

// The three lock-key ids also have rows in kStrings ("CAP", "NUM", "SCRL"), while ID_SEPARATOR has
// none, so FindString finds nothing for the message pane.
constexpr std::uint32_t kIndicators[] = {
    ID_SEPARATOR,
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
};

struct StringRow {
  std::uint32_t id;
  std::string_view text;
};

// In id order, so that a lookup can search it.
constexpr StringRow kStrings[] = {
    {IDR_MAINFRAME, "kr"},
    {ID_BOOK_STANDARD, "Use the Kestrel Rock Standard spell book"},
    {ID_BOOK_CLASSIC, "Use the Kestrel Rock Classic spell book"},
    {ID_BOOK_NOMONSTERS, "Use the Kestrel Rock NoMonsters spell book"},
    {ID_SHOW_SPELLBOOK, "Show the current spell book\nShow Spell Book"},
    {ID_VIEW_FINISHED, "Show or hide finished spells\nFinished Spells"},
    {ID_VIEW_GESTURECOUNT, "Show or hide the gesture count\nGesture Count"},
    {ID_BOOK_HEXBINDERS, "Use the Hexbinders spell book"},
    {IDS_APP_TITLE, "kr"},
    {IDS_IDLE_MESSAGE, "Ready"},
    {ID_FILE_PRINT, "Print spells\nPrint"},
    {ID_EDIT_CLEAR, "Erase the selection\nErase"},
    {ID_EDIT_CLEAR_ALL, "Erase everything\nErase All"},
    {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy"},
    {ID_EDIT_CUT, "Cut the selection and put it on the Clipboard\nCut"},
    {ID_EDIT_FIND, "Find the specified text\nFind"},
    {ID_EDIT_PASTE, "Insert Clipboard contents\nPaste"},
    {ID_EDIT_REPEAT, "Repeat the last action\nRepeat"},
    {ID_EDIT_REPLACE, "Replace specific text with different text\nReplace"},
    {ID_EDIT_SELECT_ALL, "Select the entire document\nSelect All"},
    {ID_EDIT_UNDO, "Undo the last action\nUndo"},
    {ID_EDIT_REDO, "Redo the previously undone action\nRedo"},
    {ID_WINDOW_SPLIT, "Split the active window into panes\nSplit"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_APP_EXIT, "Quit the application\nExit"},
    {ID_HELP_REMOTE, "Open help file (remote!)\nHelp"},
    {ID_NEXT_PANE, "Switch to the next window pane\nNext Pane"},
    {ID_PREV_PANE, "Switch back to the previous window pane\nPrevious Pane"},
    {ID_INDICATOR_EXT, "EXT"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_INDICATOR_OVR, "OVR"},
    {ID_INDICATOR_REC, "REC"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
    {IDS_SC_SIZE, "Change the window size"},
    {IDS_SC_MOVE, "Change the window position"},
    {IDS_SC_MINIMIZE, "Reduce the window to an icon"},
    {IDS_SC_MAXIMIZE, "Enlarge the window to full size"},
    {IDS_SC_NEXTWINDOW, "Switch to the next document window"},
    {IDS_SC_PREVWINDOW, "Switch to the previous document window"},
    {IDS_SC_CLOSE, "Close the active window and prompts to save the documents"},
    {IDS_SC_RESTORE, "Restore the window to normal size"},
    {IDS_SC_TASKLIST, "Activate Task List"},
};

// Checked at compile time: a row put in the wrong place stops the build, where otherwise
// lower_bound would miss rows at run time. The order is that of the numbers, not of the names.
static_assert(std::is_sorted(std::begin(kStrings), std::end(kStrings),
                             [](const StringRow& a, const StringRow& b) { return a.id < b.id; }),
              "the string table must stay in id order");

constexpr IconRow kIcons[] = {
    {IDR_MAINFRAME, "app.svg"},
    {IDI_OK, "ok.svg"},
    {IDI_WARNING, "warning.svg"},
};

// The system menu's first command; each further one is 16 higher, as is its prompt's row by 1.
constexpr std::uint32_t kScSize = 0xF000;

}  // namespace

std::span<const Menu> MainMenu() { return kMainMenu; }

std::span<const Accelerator> Accelerators() { return kAccelerators; }

std::span<const ToolBarButton> ToolBar() { return kToolBar; }

std::span<const std::uint32_t> StatusIndicators() { return kIndicators; }

std::span<const IconRow> Icons() { return kIcons; }

// A binary search for the first row whose id is not below the one asked for. For 32773 that is the
// row of 32774, so the id found must still be compared.
std::optional<std::string_view> FindString(std::uint32_t id) {
  const auto row =
      std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                       [](const StringRow& r, std::uint32_t key) { return r.id < key; });
  // The test for the end comes first, since there is no row to look at behind the last one.
  if (row == std::end(kStrings) || row->id != id) return std::nullopt;
  return row->text;
}

// Without a newline, find gives npos, and substr cuts that length down to the whole row.
std::string_view Prompt(std::string_view row) { return row.substr(0, row.find('\n')); }

std::string_view ToolTip(std::string_view row) {
  const std::size_t newline = row.find('\n');
  // The test is needed because npos + 1 wraps to 0, which would return the whole row as the
  // tooltip.
  return newline == std::string_view::npos ? std::string_view() : row.substr(newline + 1);
}

// For example, 0xF120 is 288 above the first command, 288 / 16 = 18, and 61184 + 18 = 61202 is the
// row of IDS_SC_RESTORE. The division drops the low four bits, so 0xF012 gives the same prompt as
// 0xF010.
std::optional<std::string_view> SystemCommandPrompt(std::uint32_t systemCommand) {
  if (systemCommand < kScSize) return std::nullopt;
  const std::uint32_t id = IDS_SC_SIZE + (systemCommand - kScSize) / 16;
  // Ids in the gap from 61191 to 61201 pass this test, and FindString then finds no row for them.
  if (id > IDS_SC_TASKLIST) return std::nullopt;
  return FindString(id);
}

std::optional<std::string_view> IconFile(std::uint32_t id) {
  for (const IconRow& icon : kIcons)
    if (icon.id == id) return icon.file;
  return std::nullopt;
}

}  // namespace kr::res
