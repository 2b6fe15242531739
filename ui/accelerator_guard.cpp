#include "accelerator_guard.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QString>
#include <algorithm>
#include <vector>

#include "kr/resource_data.h"

namespace {

const std::vector<QKeyCombination>& AcceleratorKeys() {
  static const std::vector<QKeyCombination> keys = [] {
    std::vector<QKeyCombination> result;
    for (const kr::res::Accelerator& accelerator : kr::res::Accelerators()) {
      const QKeySequence sequence = QKeySequence::fromString(
          QString::fromLatin1(accelerator.keys.data(), qsizetype(accelerator.keys.size())),
          QKeySequence::PortableText);
      if (!sequence.isEmpty()) result.push_back(sequence[0]);
    }
    return result;
  }();
  return keys;
}

}  // namespace

CAcceleratorGuard::CAcceleratorGuard(QObject* parent) : QObject(parent) {}

bool CAcceleratorGuard::IsAccelerator(const QKeyEvent& event) {
  // Insert and Delete on the keypad are the same keys to the accelerator table.
  const QKeyCombination pressed(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key()));
  const std::vector<QKeyCombination>& keys = AcceleratorKeys();
  return std::find(keys.begin(), keys.end(), pressed) != keys.end();
}

bool CAcceleratorGuard::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && IsAccelerator(*static_cast<QKeyEvent*>(event))) {
    event->ignore();
    return true;
  }
  return QObject::eventFilter(watched, event);
}
