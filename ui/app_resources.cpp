/*
 * Supplies the fixed application title and finds icons by id in a table of Qt resource paths.
 */
#include "app_resources.h"

#include "command_ids.h"
#include "icons.h"

QString AppTitle() { return QStringLiteral("kr"); }

QIcon LoadIcon(std::uint32_t id) {
  // An id needs a row here, or its icon comes back null.
  const struct {
    std::uint32_t id;
    const char* file;
  } icons[] = {
      {kr::cmd::IDR_MAINFRAME, ":/icons/app.svg"},
      {kr::cmd::IDI_OK, ":/icons/ok.svg"},
      {kr::cmd::IDI_WARNING, ":/icons/warning.svg"},
  };
  for (const auto& icon : icons)
    if (icon.id == id) return ProgramIcon(QString::fromLatin1(icon.file));
  return QIcon();
}
