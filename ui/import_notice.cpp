/*
 * Turns the outcome of an import into one line of text for the user. ImportNotice first looks for
 * a reason the page could not be read or was refused, then for a page that changes nothing; only a
 * page past these checks is split into parts by kr::PageParts. Worded phrases each part, and the
 * phrases are joined in the order they came.
 */
#include "import_notice.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <optional>
#include <string_view>

#include "book_caption.h"
#include "kr/matching.h"
#include "kr/page_reader.h"
#include "kr/page_summary.h"
#include "utf8.h"

namespace {

// The notice's texts, translated in the context "ImportNotice".
class Notice {
  Q_DECLARE_TR_FUNCTIONS(ImportNotice)
};

// A count for a text with a number; a page's counts fit, whatever the page.
int Count(std::size_t n) { return static_cast<int>(std::min<std::size_t>(n, INT_MAX)); }

// How the notice names the book: "Game 812" for the book of a game with a number, else the
// book's name as shown.
QString BookTitle(const kr::CSpellBook& book) {
  if (const std::optional<std::string_view> number =
          kr::GameNumber(book.name(), kCaptionNameLength))
    return Notice::tr("Game %1").arg(FromUtf8(*number));
  return ShownBookName(book.name());
}

// Dereferences `page.book` for EmptyBook and Book, so a part of either kind must come with a page
// that has a book.
QString Worded(const kr::PagePart& part, const PageImport& page) {
  switch (part.text) {
    case kr::PageText::NoBook:
      return Notice::tr("No spell book");
    case kr::PageText::EmptyBook:
      return Notice::tr("%1: no spells").arg(BookTitle(*page.book));
    case kr::PageText::Book:
      // tr() fills in %n before arg() puts in the title, so a "%n" within a book's name stays as
      // it is. With 3 spells the text becomes "%1: 3 spells", then "Game 812: 3 spells".
      return Notice::tr("%1: %n spell(s)", nullptr, Count(part.count)).arg(BookTitle(*page.book));
    case kr::PageText::Histories:
      // The text has no %n: `part.count` only picks the plural form, while the numbers shown are
      // the left and right ones.
      return Notice::tr("histories of %1 and %2 turn(s)", nullptr, Count(part.count))
          .arg(Count(part.left))
          .arg(Count(part.right));
    case kr::PageText::LeftHistory:
      return Notice::tr("a left history of %n turn(s)", nullptr, Count(part.count));
    case kr::PageText::RightHistory:
      return Notice::tr("a right history of %n turn(s)", nullptr, Count(part.count));
    case kr::PageText::NoHistory:
      return Notice::tr("no history");
    case kr::PageText::OtherWizards:
      return Notice::tr("%n other wizard(s)", nullptr, Count(part.count));
  }
  // Reached only by a value outside the cases above; it gives a null string.
  return {};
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
      // The two-argument arg() replaces both places in one pass, so a "%2" in the file name is not
      // taken for the reason's place.
      return Notice::tr("Cannot open %1: %2").arg(page.fileName, page.reason);
  }
  // Tested before Changes(), so that a refused page is told by this reason and not as holding no
  // battle page.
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
  QStringList parts;
  for (const kr::PagePart& part :
       kr::PageParts(page.book.get(), page.leftHistory, page.rightHistory, page.others.size()))
    parts << Worded(part, page);
  return parts.join(FromUtf8(kr::kPagePartSeparator));
}
