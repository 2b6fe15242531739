#pragma once

#include <QDialog>

// The About box: the program's icon, version, maker and web page.
class CAboutDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};
