/*
 * Chooses between a web address built from the host name and a local kr.html, which is looked for
 * on disk in two folders.
 */
#include "user_guide.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <initializer_list>

bool IsRealHelpHost(QStringView host) {
  for (const QStringView reserved : {QStringView(u"example"), QStringView(u"invalid")}) {
    if (host.compare(reserved, Qt::CaseInsensitive) == 0) return false;
    // Equality was ruled out above, so a character precedes the suffix: in "kr.example" index 10 -
    // 7 - 1 = 2 is the dot, while "myexample" has a "y" there and counts as real.
    if (host.endsWith(reserved, Qt::CaseInsensitive) &&
        host.at(host.size() - reserved.size() - 1) == QLatin1Char('.'))
      return false;
  }
  return !host.isEmpty();
}

QString UserGuidePath() {
  const QDir program(QCoreApplication::applicationDirPath());
  for (const QString& directory :
       {program.filePath(QStringLiteral(KR_GUIDE_DIR)), QStringLiteral(KR_SOURCE_GUIDE_DIR)}) {
    const QFileInfo guide(QDir(directory), QStringLiteral("kr.html"));
    if (guide.isFile()) return QDir::cleanPath(guide.absoluteFilePath());
  }
  return QString();
}

QUrl HelpAddressFor(const QString& host, const QString& guide) {
  if (IsRealHelpHost(host)) return QUrl(QStringLiteral("https://%1/kr/kr.html").arg(host));
  return guide.isEmpty() ? QUrl() : QUrl::fromLocalFile(guide);
}
