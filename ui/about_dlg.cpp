#include "about_dlg.h"

#include <QDir>
#include <QLabel>
#include <QUrl>
#include <initializer_list>

#include "app_resources.h"
#include "command_ids.h"
#include "dialog_units.h"
#include "kr/version.h"
#include "main_frame.h"
#include "ui_about.h"

CAboutDlg::CAboutDlg(QWidget* parent) : CAboutDlg(parent, CMainFrame::HelpAddress()) {}

CAboutDlg::CAboutDlg(QWidget* parent, const QUrl& address) : QDialog(parent) {
  Ui::CAboutDlg ui;
  ui.setupUi(this);
  ui.versionLabel->setText(ui.versionLabel->text().arg(QStringLiteral(KR_VERSION_SHORT)));
  // The web page, whose site the notice names, or where the build names no real host, the
  // user guide.
  if (address.isLocalFile() || address.isEmpty()) {
    ui.noticeLabel->setText(ui.noticeLabel->text().arg(QString()).trimmed());
    QString guide = address.isEmpty() ? QStringLiteral("kr.html")
                                      : QDir::toNativeSeparators(address.toLocalFile());
    // A long path may break after each of its separators.
    guide.replace(QDir::separator(), QString(QDir::separator()) + QChar(0x200B));
    ui.visitLabel->setText(
        tr("For instructions read the user guide %1 . Have fun and enjoy the battles on the "
           "Kestrel Rock!")
            .arg(guide));
  } else {
    ui.noticeLabel->setText(
        ui.noticeLabel->text().arg(address.adjusted(QUrl::RemovePath).toString()));
    ui.visitLabel->setText(ui.visitLabel->text().arg(address.toString()));
  }
  ui.iconLabel->setPixmap(LoadIcon(kr::cmd::IDR_MAINFRAME).pixmap(32, 32));

  // The box's proportions in dialog units: the icon at 11,12, the text column at x 40, rows
  // 6 units apart, OK at the bottom right 7 units from the edges.
  const CDialogUnits units(font());
  ui.aboutLayout->setContentsMargins(units.Margins(11, 10, 7, 7));
  ui.aboutLayout->setHorizontalSpacing(units.X(9));
  ui.aboutLayout->setVerticalSpacing(units.Y(6));
  ui.buttonRow->setContentsMargins(0, units.Y(5), 0, 0);
  ui.iconLabel->setContentsMargins(0, units.Y(2), 0, 0);
  ui.iconLabel->setMinimumWidth(units.X(20));

  struct Measure {
    QLabel* label;
    int width;
    int height;
  };
  for (const Measure& m : {Measure{ui.versionLabel, 266, 8}, Measure{ui.noticeLabel, 227, 18},
                           Measure{ui.blankLine, 266, 18}, Measure{ui.shortBlankLine, 266, 8},
                           Measure{ui.visitLabel, 266, 17}}) {
    m.label->setFixedWidth(units.X(m.width));
    m.label->setMinimumHeight(units.Y(m.height));
  }
  ui.okButton->setMinimumSize(units.Size(50, 14));
  ui.okButton->setFocus();
}
