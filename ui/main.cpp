#include <QApplication>

#include "tool_app.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // Named for the platform's settings store; the program keeps nothing there.
  QApplication::setOrganizationName(QStringLiteral("Brightmoor Tools"));
  QApplication::setApplicationName(QStringLiteral("kr"));

  CToolApp app;
  if (!app.InitInstance()) return 0;
  return QApplication::exec();
}
