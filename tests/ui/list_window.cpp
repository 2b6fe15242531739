// The program's window for the real-window checks of the spell lists: both views on and a
// guess-heavy pair of histories. It reads commands from standard input, one a line, and
// answers each on standard output:
//   where LIST      "LIST x y width height", the list's viewport on the screen
//   text LIST       the list's text, its line breaks as "|"
//   look LIST FILE  saves the frame as the X server shows it to FILE and checks, in the
//                   screen's pixels of LIST, the button face behind the lines and the guess
//                   colour readable on it: "look ok" or "look failed: why"
//   dark / light    a dark palette, or the Fusion style's own
//   quit
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QSocketNotifier>
#include <QStyle>
#include <QStyleFactory>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

#include "command_ids.h"
#include "dark_palette.h"
#include "list_colours.h"
#include "main_frame.h"
#include "pixels.h"
#include "spell_list.h"
#include "spell_panel.h"
#include "tool_app.h"

namespace {

// The list's viewport as the X server shows it.
QImage ScreenPixels(CSpellList* list) {
  QWidget* view = list->viewport();
  const QPoint origin = view->mapToGlobal(QPoint(0, 0));
  return list->screen()
      ->grabWindow(0, origin.x(), origin.y(), view->width(), view->height())
      .toImage();
}

QString Look(CSpellList* list) {
  const QImage image = ScreenPixels(list);
  if (image.isNull()) return "no pixels";
  const QColor face = list->palette().color(QPalette::Button);
  const QColor shownFace = image.pixelColor(image.width() - 3, image.height() - 3);
  if (shownFace != face) return "background " + shownFace.name() + ", not " + face.name();
  const QColor guess = list->RunColour(kr::RunStyle::Guessed);
  if (ContrastRatio(guess, face) < kMinimumContrast) return "guess colour unreadable";
  if (PixelsNear(image, guess, 11) < 10) return "no guessed gesture in " + guess.name();
  return QString();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  CToolApp app;
  app.InitInstance();
  CMainFrame& frame = *app.mainFrame;
  frame.Action(kr::cmd::ID_VIEW_FINISHED)->trigger();
  frame.Action(kr::cmd::ID_VIEW_GESTURECOUNT)->trigger();
  CSpellPanel& panel = *frame.panel;
  panel.leftHistoryEdit->setText(QStringLiteral("BWFPSDWWFPSSDPWPFSSDWSwdPWF?S?"));
  panel.rightHistoryEdit->setText(QStringLiteral("BSSDWFPDDWFFDSPcwWWSPFDSP?SW??"));
  std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));

  QTextStream out(stdout);
  QSocketNotifier input(fileno(stdin), QSocketNotifier::Read);
  const auto run = [&](const std::string& line) {
    const QStringList words = QString::fromStdString(line).split(' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) return;
    CSpellList* list = words.size() > 1 ? panel.findChild<CSpellList*>(words[1]) : nullptr;
    const QString& command = words[0];
    if (command == "quit") {
      QApplication::quit();
    } else if (command == "dark" || command == "light") {
      QApplication::setStyle(QStringLiteral("Fusion"));
      QApplication::setPalette(command == "dark" ? DarkPalette() : fusion->standardPalette());
      out << command << Qt::endl;
    } else if (command == "where" && list) {
      const QPoint origin = list->viewport()->mapToGlobal(QPoint(0, 0));
      out << words[1] << ' ' << origin.x() << ' ' << origin.y() << ' ' << list->viewport()->width()
          << ' ' << list->viewport()->height() << Qt::endl;
    } else if (command == "text" && list) {
      out << list->toPlainText().replace('\n', '|') << Qt::endl;
    } else if (command == "look" && list && words.size() > 2) {
      const QPoint topLeft = frame.frameGeometry().topLeft();
      frame.screen()
          ->grabWindow(0, topLeft.x(), topLeft.y(), frame.frameGeometry().width(),
                       frame.frameGeometry().height())
          .save(words[2]);
      const QString failure = Look(list);
      out << (failure.isEmpty() ? QStringLiteral("look ok") : "look failed: " + failure)
          << Qt::endl;
    } else {
      out << "unknown: " << QString::fromStdString(line) << Qt::endl;
    }
  };
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    // Lines that arrived together wait in the stream's buffer, not in the descriptor.
    do {
      std::string line;
      if (!std::getline(std::cin, line)) {
        QApplication::quit();
        return;
      }
      run(line);
    } while (std::cin.rdbuf()->in_avail() > 0);
  });
  return application.exec();
}
