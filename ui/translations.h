#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>

// kr's translation and Qt's own (the print dialog, the standard buttons and menus), installed
// into the application for as long as the object lives. They are for the first of the user's
// interface languages that kr has a translation for, so that the whole window speaks one
// language; a language of English before it keeps the texts as they are written.
class CTranslations {
 public:
  explicit CTranslations(const QStringList& uiLanguages = SystemUiLanguages(),
                         const QStringList& directories = Directories());
  ~CTranslations();
  CTranslations(const CTranslations&) = delete;
  CTranslations& operator=(const CTranslations&) = delete;

  // The language installed (as "de"), or empty when the texts are English.
  QString language() const { return language_; }
  // Whether Qt's own translation was found for that language as well.
  bool hasQtTranslation() const { return !qt_.isEmpty(); }

  // The user's interface languages, most wanted first. Where the messages locale is C or
  // POSIX, none: a program then speaks its source language whatever LANGUAGE asks for.
  static QStringList SystemUiLanguages();
  // Where kr's translations are: beside the program (Windows, a build), and under the
  // installed data folder. Qt's are looked for there first, then in Qt's own folder.
  static QStringList Directories();

 private:
  QTranslator kr_;
  QTranslator qt_;
  QString language_;
};
