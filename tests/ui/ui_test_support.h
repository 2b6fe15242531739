#pragma once

#include <QApplication>
#include <QColor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QString>
#include <QSvgRenderer>
#include <QtTest>
#include <memory>
#include <optional>

#include "kr/rendering.h"
#include "list_colours.h"
#include "main_frame.h"
#include "spell_list.h"
#include "spell_panel.h"
#include "tool_app.h"

// A list's content as two parallel strings: the text, and one style letter per character:
// 'p' plain, 'm' made (bold), 'g' guessed (bold, guess colour), '?' anything else.
struct StyledText {
  QString text;
  QString styles;

  bool operator==(const StyledText&) const = default;
};

inline char StyleLetter(kr::RunStyle style) {
  switch (style) {
    case kr::RunStyle::Made:
      return 'm';
    case kr::RunStyle::Guessed:
      return 'g';
    case kr::RunStyle::Plain:
      break;
  }
  return 'p';
}

// What the core says a list of `book` must show.
inline StyledText ExpectedText(const kr::CSpellBook& book, const kr::CSpellMatchList& list) {
  StyledText expected;
  for (const kr::SpellMatch& match : list.spells) {
    const kr::MatchLine line(book.spells()[match.spell], match.matched, list.history,
                             list.otherHistory);
    for (const kr::StyledRun& run : line.Runs()) {
      const QString text = QString::fromUtf8(run.text.data(), qsizetype(run.text.size()));
      expected.text += text;
      expected.styles += QString(text.size(), QLatin1Char(StyleLetter(run.style)));
    }
  }
  return expected;
}

// What the control shows, character by character, in the fonts and colours it draws each
// run with; the line breaks count as plain, as they are appended.
inline StyledText ShownText(const CSpellList* list) {
  const QColor textColour = list->palette().color(QPalette::Text);
  const QColor guessColour = GuessColour();
  StyledText shown;
  for (std::size_t line = 0; line < list->LineCount(); ++line) {
    if (line > 0) {
      shown.text += QLatin1Char('\n');
      shown.styles += QLatin1Char('p');
    }
    for (const ListRun& run : list->LineRuns(line)) {
      const bool bold = list->RunFont(run.style).weight() > QFont::Normal;
      const QColor colour = list->RunColour(run.style);
      char letter = '?';
      if (!bold && colour == textColour) letter = 'p';
      if (bold && colour == textColour) letter = 'm';
      if (bold && colour == guessColour) letter = 'g';
      shown.text += run.text;
      shown.styles += QString(run.text.size(), QLatin1Char(letter));
    }
  }
  return shown;
}

// True when the label shows `icon`, drawn at the label's picture size.
inline bool ShowsIcon(const QLabel* label, const QIcon& icon) {
  const QPixmap shown = label->pixmap();
  if (shown.isNull() || icon.isNull()) return false;
  const QPixmap expected =
      icon.pixmap(shown.deviceIndependentSize().toSize(), shown.devicePixelRatio());
  return shown.toImage() == expected.toImage();
}

// The GUI font at the largest pixel size whose lines are at most `lineHeight` pixels high.
inline QFont GuiFontWithLineHeight(int lineHeight) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  for (int pixels = lineHeight; pixels > 1; --pixels) {
    font.setPixelSize(pixels);
    if (QFontMetrics(font).height() <= lineHeight) break;
  }
  return font;
}

// An icon file's picture as the SVG renderer draws it straight into `side` by `side` pixels.
inline QImage RenderedIcon(const QString& file, int side) {
  QSvgRenderer renderer(QStringLiteral(":/icons/") + file);
  renderer.setAspectRatioMode(Qt::KeepAspectRatio);
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

// A pixmap's device pixels alone, comparable with RenderedIcon.
inline QImage DevicePixels(const QPixmap& pixmap) {
  QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(1.0);
  return image;
}

// A started program: a fresh application object with its frame shown and active.
class AppFixture {
 public:
  std::unique_ptr<CToolApp> app;

  bool Start() {
    app = std::make_unique<CToolApp>();
    app->InitInstance();
    if (!app->mainFrame) return false;
    QApplication::setActiveWindow(app->mainFrame);
    return QTest::qWaitForWindowActive(app->mainFrame);
  }
  void Stop() { app.reset(); }

  CMainFrame& Frame() const { return *app->mainFrame; }
  CSpellPanel& Panel() const { return *app->mainFrame->panel; }
};

// Drags `data` onto `frame` at `position` (in the frame's coordinates) and drops it, as the
// window system hands a drop over, and deletes it; true when the window took the drop.
inline bool Drop(CMainFrame& frame, QMimeData* data, const QPoint& position) {
  // The window finds the widget under the point that takes drops, as for a real drag.
  QWindow* window = frame.windowHandle();
  const QPoint at = frame.mapTo(frame.window(), position);
  QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &enter);
  if (!enter.isAccepted()) {
    delete data;
    return false;
  }
  QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &drop);
  delete data;
  return drop.isAccepted();
}

// Runs `start`, which has the window read a page file (kr FILE, File > Open, a dropped file),
// and waits for the window to have read it and applied what it read: the file's import, or
// nothing when none came within 10 s.
template <typename Start>
std::optional<PageImport> ReadingPageFile(CMainFrame& frame, Start start) {
  std::optional<PageImport> heard;
  const QMetaObject::Connection told =
      QObject::connect(&frame, &CMainFrame::pageRead, &frame, [&heard](const PageImport& page) {
        if (page.source == PageSource::File) heard = page;
      });
  start();
  const bool came = QTest::qWaitFor([&heard] { return heard.has_value(); }, 10000);
  QObject::disconnect(told);
  return came ? heard : std::nullopt;
}

// The same for the file `path` opened as kr FILE opens it.
inline std::optional<PageImport> OpenedPageFile(CMainFrame& frame, const QString& path) {
  return ReadingPageFile(frame, [&] { frame.OpenPageFile(PageFilePathOf(path)); });
}
