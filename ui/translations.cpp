/*
 * Picks the first interface language that has a translation and keeps its texts installed until
 * the object is destroyed. The constructor walks the languages in order and stops at English or at
 * the first kr file that loads; only then is Qt's own file sought, for that same locale. The two
 * static functions supply its default arguments.
 */
#include "translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

CTranslations::CTranslations(const QStringList& uiLanguages, const QStringList& directories) {
  for (const QString& name : uiLanguages) {
    const QLocale locale(name);
    // A name the locale database does not know says nothing; English is what the code says.
    if (locale.language() == QLocale::C) continue;
    if (locale.language() == QLocale::English) return;
    for (const QString& directory : directories)
      if (kr_.load(locale, QStringLiteral("kr"), QStringLiteral("_"), directory)) break;
    if (kr_.isEmpty()) continue;

    QStringList qtDirectories = directories;
    qtDirectories << QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& directory : qtDirectories)
      if (qt_.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), directory)) break;
    if (!qt_.isEmpty()) QCoreApplication::installTranslator(&qt_);
    // Translators are searched from the last installed back, so kr's texts take precedence over
    // Qt's.
    QCoreApplication::installTranslator(&kr_);
    language_ = QLocale::languageToCode(QLocale(kr_.language()).language());
    return;
  }
}

CTranslations::~CTranslations() {
  QCoreApplication::removeTranslator(&kr_);
  QCoreApplication::removeTranslator(&qt_);
}

QStringList CTranslations::SystemUiLanguages() {
#ifndef Q_OS_WIN
  // The first of these that is set names the locale of messages, as the C library reads it.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const QByteArray value = qgetenv(variable);
    if (value.isEmpty()) continue;
    if (value == "C" || value.startsWith("C.") || value == "POSIX") return {};
    // The first variable set decides alone: with LC_ALL=de_DE.UTF-8, a LANG of C is not reached.
    break;
  }
#endif
  return QLocale::system().uiLanguages();
}

QStringList CTranslations::Directories() {
  const QDir program(QCoreApplication::applicationDirPath());
  QStringList directories{program.filePath(QStringLiteral("translations"))};
  // Cleaned of ".." parts so that the test below can recognise the folder beside the program.
  const QString installed = QDir::cleanPath(program.filePath(QStringLiteral(KR_TRANSLATIONS_DIR)));
  if (!directories.contains(installed)) directories << installed;
  return directories;
}
