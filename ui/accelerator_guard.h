#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

// A text control claims standard keys such as Ctrl+V or Ctrl+Z for itself before the window's
// shortcuts see them. Installed on a control, this filter declines every key of its window's
// accelerators on the control's behalf, so the window's command runs instead (or, for the
// commands nobody handles, nothing happens).
class CAcceleratorGuard : public QObject {
 public:
  explicit CAcceleratorGuard(QObject* parent = nullptr);

  // True when the key event is a key of one of the actions of `control`'s window.
  static bool IsAccelerator(const QWidget& control, const QKeyEvent& event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
