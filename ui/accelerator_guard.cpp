/*
 * Compares each ShortcutOverride event reaching a watched widget with the one-key shortcuts of its
 * window's actions, and swallows the matches.
 */
#include "accelerator_guard.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

CAcceleratorGuard::CAcceleratorGuard(QObject* parent) : QObject(parent) {}

bool CAcceleratorGuard::IsAccelerator(const QWidget& control, const QKeyEvent& event) {
  // Insert and Delete on the keypad are the same keys to the accelerator table.
  const QKeyCombination pressed(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key()));
  for (const QAction* action : control.window()->actions())
    for (const QKeySequence& keys : action->shortcuts())
      if (keys.count() == 1 && keys[0] == pressed) return true;
  return false;
}

bool CAcceleratorGuard::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
      IsAccelerator(*static_cast<QWidget*>(watched), *static_cast<QKeyEvent*>(event))) {
    // Qt takes an accepted override as the control's claim to the key; ignored and filtered out
    // here, it stays unclaimed, so shortcut matching goes on.
    event->ignore();
    return true;
  }
  return QObject::eventFilter(watched, event);
}
