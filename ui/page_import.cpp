#include "page_import.h"

#include <new>
#include <utility>

#include "clipboard_text.h"
#include "kr/html_text.h"
#include "kr/page_reader.h"
#include "utf8.h"

namespace {

// What the parser found, as the window takes it; a text larger than the memory there is
// gives nothing.
template <typename Parse>
PageImport Read(PageImport page, Parse parse) {
  kr::BattleImport battle;
  try {
    battle = parse();
  } catch (const std::bad_alloc&) {
    page.unread = Unread::NoMemory;
    return page;
  }
  page.tooManySpells = battle.tooManySpells;
  page.book = std::move(battle.book);
  page.leftHistory = std::move(battle.leftHistory);
  page.rightHistory = std::move(battle.rightHistory);
  page.others = std::move(battle.others);
  return page;
}

}  // namespace

PageImport ReadClipboardPage(ClipboardRead read) {
  // An empty text is no text, as a clipboard that holds none.
  if (!read.text || read.text->empty())
    return {.unread = read.unread == Unread::None ? Unread::NoText : read.unread};
  return Read({.source = PageSource::Clipboard},
              [&read] { return kr::ParseClipboardText(*read.text); });
}

PageImport ReadDroppedPage(const QString& text, bool html) {
  const PageImport tooLarge{.source = PageSource::Drop, .unread = Unread::TooLarge};
  // Each UTF-16 unit is at least one byte of UTF-8: a text that long is refused unconverted.
  if (static_cast<std::size_t>(text.size()) > kr::kMaxPageBytes) return tooLarge;
  bool over = false;
  PageImport page = Read({.source = PageSource::Drop}, [&] {
    std::string bytes = ToUtf8(text);
    over = bytes.size() > kr::kMaxPageBytes;
    if (over) return kr::BattleImport{};
    if (html) bytes = kr::HtmlToText(bytes);
    return kr::ParseClipboardText(bytes);
  });
  return over ? tooLarge : page;
}

PageImport ReadSavedPage(std::string text, const QString& fileName) {
  // The text is handed over, so that an HTML page is not kept beside its copied text.
  return Read({.source = PageSource::File, .fileName = fileName},
              [&text] { return kr::ParseSavedPage(std::move(text)); });
}

PageImport ReadSavedPageFile(const PageFilePath& path, std::stop_token stop) {
  QString reason;
  std::optional<std::string> text = ReadPageFileText(path, reason, std::move(stop));
  PageImport page = text ? ReadSavedPage(std::move(*text), ShownFileName(path))
                         : PageImport{.source = PageSource::File,
                                      .unread = Unread::Unreadable,
                                      .fileName = ShownFileName(path),
                                      .reason = reason};
  page.path = path;
  return page;
}
