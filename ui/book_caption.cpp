#include "book_caption.h"

#include <QCoreApplication>

#include "kr/characters.h"
#include "utf8.h"

QString ShownBookName(std::string_view bookName) {
  // A name can be megabytes long: only the characters shown are converted.
  const std::string_view shown = kr::FirstCharacters(bookName, kCaptionNameLength);
  QString name = FromUtf8(shown);
  if (shown.size() < bookName.size()) name += QChar(0x2026);
  return name;
}

QString BookCaption(std::string_view bookName) {
  QString name = ShownBookName(bookName);
  // A widget's title treats "[*]" as the place of its modified mark; doubled, it stays as is.
  name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  return QCoreApplication::translate("CSpellBookDlg", "%1 spell book").arg(name);
}
