#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "kr/battle_import.h"
#include "kr/spell.h"
#include "page_file.h"
#include "unread.h"

struct ClipboardRead;

// Where an import's text came from.
enum class PageSource : std::uint8_t {
  Clipboard,  // Paste, and Follow Clipboard
  Drop,       // text dropped onto the window
  File,       // a page file: named on the command line, or dropped
};

// What one import of a battle page brought, by Paste, Follow Clipboard, a page file or a
// drop: the parts the page held, or why there was no page text to read. The application
// receives it and applies it as one change; the window says what it was.
struct PageImport {
  PageSource source = PageSource::Clipboard;
  Unread unread = Unread::None;
  // A page file: its path, its name as the window shows it, and why it could not be read.
  PageFilePath path{};
  QString fileName{};
  QString reason{};
  // The page's spell list holds more than kr::kMaxBookSpells spells: nothing is taken.
  bool tooManySpells = false;
  // The game's spell list, when the page has a spell book marker.
  std::shared_ptr<const kr::CSpellBook> book{};
  std::optional<std::string> leftHistory{};
  std::optional<std::string> rightHistory{};
  // The wizards after the first, in page order; a page has them only with a left history.
  std::vector<kr::OtherWizard> others{};

  // Whether the import has anything to apply.
  bool Changes() const { return book || leftHistory || rightHistory; }
};

// Reads a battle page from what a read of the clipboard gave (UTF-8, lines ending in CR LF
// or LF), or says why it gave nothing.
PageImport ReadClipboardPage(ClipboardRead read);
// The same from text dropped onto the window: plain text, or where the drop has no plain
// text, HTML, read as the text that a browser's copy of the page gives.
PageImport ReadDroppedPage(const QString& text, bool html);
// The same from a page file's text: a saved page, HTML or text. `fileName` is the file's
// name as shown.
PageImport ReadSavedPage(std::string text, const QString& fileName);
// The same from the page file at `path`, read as ReadPageFileText reads it, or why it could
// not be read; a read that was stopped gives nothing and no reason.
PageImport ReadSavedPageFile(const PageFilePath& path, std::stop_token stop = {});
