#include "book_caption.h"

#include <QCoreApplication>
#include <QStringView>
#include <algorithm>

#include "utf8.h"

namespace {

// The first `count` code points of `text`, never half a surrogate pair.
QStringView FirstCharacters(QStringView text, qsizetype count) {
  qsizetype end = 0;
  for (qsizetype seen = 0; end < text.size() && seen < count; ++seen)
    end += (text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate())
               ? 2
               : 1;
  return text.first(end);
}

}  // namespace

QString BookCaption(std::string_view bookName) {
  // A name can be megabytes long; no character takes more than four bytes, so this prefix
  // decodes to more characters than are shown, and only its last one may be cut short.
  constexpr std::size_t kPrefixBytes = 4 * (kCaptionNameLength + 1);
  const QString prefix = FromUtf8(bookName.substr(0, std::min(bookName.size(), kPrefixBytes)));
  QString name = FirstCharacters(prefix, kCaptionNameLength).toString();
  if (name.size() < prefix.size() || bookName.size() > kPrefixBytes) name += QChar(0x2026);
  // A widget's title treats "[*]" as the place of its modified mark; doubled, it stays as is.
  name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  return QCoreApplication::translate("CSpellBookDlg", "%1 spell book").arg(name);
}
