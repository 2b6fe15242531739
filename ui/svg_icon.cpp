#include "svg_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include "utf8.h"

// The icons live in a static library: naming their initialiser keeps them in the program.
// Outside any namespace, as the initialiser requires.
static void InitIconResources() { Q_INIT_RESOURCE(kr); }

QIcon LoadSvgIcon(std::string_view file) {
  static const bool initialised = (InitIconResources(), true);
  Q_UNUSED(initialised);
  QSvgRenderer renderer(QStringLiteral(":/icons/") + FromUtf8(file));
  QIcon icon;
  if (!renderer.isValid()) return icon;
  renderer.setAspectRatioMode(Qt::KeepAspectRatio);
  // Drawn at the sizes that menus, toolbars, title bars and task bars ask for, so the icons
  // need no image plugin at run time.
  for (int side : {16, 20, 24, 32, 48, 64, 128, 256}) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}
