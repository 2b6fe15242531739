// The yardstick of the start-up benchmark: a plain QMainWindow with kr's menu bar, toolbar
// and status bar (from the same form, without its pictures), an empty client area and no
// pictures worth drawing.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>

#include "ui_main_frame.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QMainWindow window;
  Ui::CMainFrame form;
  form.setupUi(&window);
  window.setWindowTitle(QStringLiteral("kr - KR Standard spell book"));

  QPixmap picture(16, 16);
  picture.fill(Qt::darkBlue);
  for (QAction* button : form.toolBar->actions())
    if (!button->isSeparator()) button->setIcon(QIcon(picture));

  QStatusBar* bar = window.statusBar();
  bar->addWidget(new QLabel(QStringLiteral("Ready"), bar), 1);
  for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
    auto* pane = new QLabel(bar);
    pane->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QString::fromLatin1(indicator)) +
                          8);
    bar->addPermanentWidget(pane);
  }

  window.setCentralWidget(new QWidget(&window));
  window.resize(640, 400);
  window.show();
  return QApplication::exec();
}
