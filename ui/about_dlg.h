#pragma once

#include <QDialog>
#include <QUrl>

// The About box: the program's icon, version, maker, and what the help command opens, the
// web page or the user guide.
class CAboutDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
  CAboutDlg(QWidget* parent, const QUrl& address);
};
