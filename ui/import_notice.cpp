#include "import_notice.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <optional>
#include <string_view>

#include "book_caption.h"
#include "kr/gestures.h"
#include "kr/matching.h"
#include "kr/page_reader.h"
#include "utf8.h"

namespace {

// The notice's texts, translated in the context "ImportNotice".
class Notice {
  Q_DECLARE_TR_FUNCTIONS(ImportNotice)
};

// A count for a text with a number; a page's counts fit, whatever the page.
int Count(std::size_t n) { return static_cast<int>(std::min<std::size_t>(n, INT_MAX)); }

int Turns(const std::string& history) { return Count(kr::CountTurns(history)); }

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "Game 812" for the book of a game with a number, else the book's name as shown.
QString BookTitle(const kr::CSpellBook& book) {
  if (const std::optional<std::string_view> number = kr::CustomBookNumber(book.name())) {
    const std::string_view digits = Trimmed(*number);
    if (!digits.empty() && digits.size() <= kCaptionNameLength &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return Notice::tr("Game %1").arg(FromUtf8(digits));
  }
  return ShownBookName(book.name());
}

QString BookPart(const PageImport& page) {
  if (!page.book) return Notice::tr("No spell book");
  const QString title = BookTitle(*page.book);
  const std::size_t spells = page.book->count();
  return spells == 0 ? Notice::tr("%1: no spells").arg(title)
                     : Notice::tr("%1: %n spell(s)", nullptr, Count(spells)).arg(title);
}

QString HistoryPart(const PageImport& page) {
  if (page.leftHistory && page.rightHistory) {
    const int left = Turns(*page.leftHistory);
    const int right = Turns(*page.rightHistory);
    return Notice::tr("histories of %1 and %2 turn(s)", nullptr, std::max(left, right))
        .arg(left)
        .arg(right);
  }
  if (page.leftHistory)
    return Notice::tr("a left history of %n turn(s)", nullptr, Turns(*page.leftHistory));
  if (page.rightHistory)
    return Notice::tr("a right history of %n turn(s)", nullptr, Turns(*page.rightHistory));
  return Notice::tr("no history");
}

QString PageLimit() { return FromUtf8(kr::ByteSizeText(kr::kMaxPageBytes)); }

}  // namespace

QString ImportNotice(const PageImport& page) {
  switch (page.unread) {
    case Unread::None:
      break;
    case Unread::NoText:
      return Notice::tr("The clipboard holds no text");
    case Unread::TooLarge:
      return page.source == PageSource::Drop
                 ? Notice::tr("The dropped text is larger than %1").arg(PageLimit())
                 : Notice::tr("The clipboard's text is larger than %1").arg(PageLimit());
    case Unread::NoMemory:
      return Notice::tr("There is not enough memory to read the battle page");
    case Unread::NoAnswer:
      return Notice::tr("The program that holds the clipboard did not answer in time");
    case Unread::Unreadable:
      return Notice::tr("Cannot open %1: %2").arg(page.fileName, page.reason);
  }
  if (page.tooManySpells)
    return Notice::tr("Battle page refused: its spell list holds more than %1 spells")
        .arg(QLocale().toString(static_cast<qulonglong>(kr::kMaxBookSpells)));
  if (!page.Changes()) {
    switch (page.source) {
      case PageSource::Clipboard:
        return Notice::tr("The clipboard holds no battle page");
      case PageSource::Drop:
        return Notice::tr("The dropped text holds no battle page");
      case PageSource::File:
        return Notice::tr("%1 holds no battle page").arg(page.fileName);
    }
  }
  QStringList parts{BookPart(page), HistoryPart(page)};
  if (!page.others.empty())
    parts << Notice::tr("%n other wizard(s)", nullptr, Count(page.others.size()));
  return parts.join(QStringLiteral("; "));
}
