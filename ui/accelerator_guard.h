#pragma once

#include <QObject>

class QKeyEvent;

// A text control claims standard keys such as Ctrl+V or Ctrl+Z for itself before the window's
// shortcuts see them. Installed on a control, this filter declines every key of the
// accelerator table on the control's behalf, so the window's command runs instead (or, for the
// commands nobody handles, nothing happens).
class CAcceleratorGuard : public QObject {
 public:
  explicit CAcceleratorGuard(QObject* parent = nullptr);

  // True when the key event is one of the accelerator table's keys.
  static bool IsAccelerator(const QKeyEvent& event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
