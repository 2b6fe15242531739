// Loads the print module when the program first prints.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QString>
#include <QStringList>

#include "printout.h"

namespace {

// The module as found in the program's folder (the build tree, and Windows), where it is
// installed beside the program, or in one of the application's library paths; empty if none.
QString ModuleFile() {
  const QDir program(QCoreApplication::applicationDirPath());
  QStringList folders{program.path(), program.filePath(QStringLiteral(KR_PRINT_MODULE_DIR))};
  folders << QCoreApplication::libraryPaths();
  for (const QString& folder : folders) {
    const QFileInfo module(QDir(folder), QStringLiteral(KR_PRINT_MODULE_FILE));
    if (module.isFile()) return QDir::cleanPath(module.absoluteFilePath());
  }
  return QString();
}

}  // namespace

bool PrintSpellPage(const kr::SpellPrintTexts& texts, const QString& jobName, QWidget* parent,
                    const PrintDialog* dialog, QString& reason) {
  // Kept once loaded (a library stays loaded when its QLibrary goes); looked for again after a
  // failure.
  static PrintSpellPageFunction print = nullptr;
  if (!print) {
    const QString file = ModuleFile();
    if (file.isEmpty()) {
      reason = QCoreApplication::translate("PrintModule", "%1 is not installed")
                   .arg(QStringLiteral(KR_PRINT_MODULE_FILE));
      return false;
    }
    QLibrary module(file);
    print = module.load()
                ? reinterpret_cast<PrintSpellPageFunction>(module.resolve(kPrintSpellPageSymbol))
                : nullptr;
    if (!print) {
      reason = module.errorString();
      return false;
    }
  }
  return print(texts, jobName, parent, dialog, reason);
}
