#pragma once

#include <QApplication>

// The one application object of a benchmark program; on the offscreen platform unless
// QT_QPA_PLATFORM names another.
inline QApplication& BenchApplication() {
  static int argc = 1;
  static char name[] = "kr-bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Never destroyed: at exit Qt's own globals are gone before a static application would be.
  static QApplication* application = new QApplication(argc, argv);
  return *application;
}
