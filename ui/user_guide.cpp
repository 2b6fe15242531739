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
  const QString name = QStringLiteral("kr.html");
  const QFileInfo installed(QDir(program.filePath(QStringLiteral(KR_GUIDE_DIR))), name);
  if (installed.isFile()) return QDir::cleanPath(installed.absoluteFilePath());
  // A program that runs where it was built: the build directory, the nearest folder above it
  // that CMake keeps its cache in, lies in the source tree (or is it), whose docs/ holds the
  // guide.
  for (QDir dir = program;;) {
    if (dir.exists(QStringLiteral("CMakeCache.txt"))) {
      for (const QString& docs : {QStringLiteral("../docs"), QStringLiteral("docs")}) {
        const QFileInfo guide(QDir(dir.filePath(docs)), name);
        if (guide.isFile()) return QDir::cleanPath(guide.absoluteFilePath());
      }
      return QString();
    }
    if (!dir.cdUp()) return QString();
  }
}

QUrl HelpAddressFor(const QString& host, const QString& guide) {
  if (IsRealHelpHost(host)) return QUrl(QStringLiteral("https://%1/kr/kr.html").arg(host));
  return guide.isEmpty() ? QUrl() : QUrl::fromLocalFile(guide);
}
