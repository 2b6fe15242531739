// The yardstick of the start-up benchmark: a plain QMainWindow with kr's menu bar, toolbar
// and status bar (the same tables), an empty client area and no pictures worth drawing.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>
#include <string_view>

#include "kr/resource_data.h"

namespace {

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("kr - KR Standard spell book"));

  for (const kr::res::Menu& menuData : kr::res::MainMenu()) {
    QMenu* menu = window.menuBar()->addMenu(Q(menuData.text));
    for (const kr::res::MenuItem& item : menuData.items) {
      if (item.commandId == kr::cmd::ID_SEPARATOR)
        menu->addSeparator();
      else
        menu->addAction(Q(item.text));
    }
  }

  auto* toolBar = new QToolBar(&window);
  toolBar->setIconSize(QSize(16, 16));
  QPixmap picture(16, 16);
  picture.fill(Qt::darkBlue);
  for (const kr::res::ToolBarButton& button : kr::res::ToolBar()) {
    if (button.commandId == kr::cmd::ID_SEPARATOR)
      toolBar->addSeparator();
    else
      toolBar->addAction(QIcon(picture), QString::number(button.commandId));
  }
  window.addToolBar(Qt::TopToolBarArea, toolBar);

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
