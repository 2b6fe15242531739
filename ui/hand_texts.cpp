#include "hand_texts.h"

#include <QCoreApplication>
#include <QTranslator>

#include "kr/characters.h"
#include "kr/gestures.h"

namespace {

// The texts with a number are written once, "%n gesture(s)", and every language gives their
// forms, English too: its forms come with the program, there from the application's start, so
// that every window speaks them, and a translation installed later has its own say first.
void InstallEnglishPluralForms() {
  auto* forms = new QTranslator(QCoreApplication::instance());
  if (forms->load(QStringLiteral(":/translations/kr_en.qm")))
    QCoreApplication::installTranslator(forms);
}
Q_COREAPP_STARTUP_FUNCTION(InstallEnglishPluralForms)

}  // namespace

QString HandName(Hand hand) {
  // The core's names are string literals, so their views end in a NUL.
  const std::string_view name = hand == Hand::Left ? kr::kLeftHand : kr::kRightHand;
  return QCoreApplication::translate("Hand", name.data());
}

QString StatusLine(Hand hand, std::string_view rawHistory) {
  // A history field holds far fewer characters than an int counts.
  const int gestures = static_cast<int>(kr::CountCharacters(rawHistory));
  const int illegal = static_cast<int>(kr::CountIllegalGestures(rawHistory));
  QString line = QCoreApplication::translate("Hand", "%1: %n gesture(s)", nullptr, gestures)
                     .arg(HandName(hand));
  if (illegal > 0)
    line = QCoreApplication::translate("Hand", "%1, %n illegal", nullptr, illegal).arg(line);
  return line;
}

QString StatusIconTip(bool consistent, std::string_view left, std::string_view right) {
  if (consistent) return QCoreApplication::translate("Hand", "Histories consistent");
  const int leftGestures = static_cast<int>(kr::CountCharacters(left));
  const int rightGestures = static_cast<int>(kr::CountCharacters(right));
  const int illegal =
      static_cast<int>(kr::CountIllegalGestures(left) + kr::CountIllegalGestures(right));
  QString counts;
  if (leftGestures == rightGestures) {
    counts = QCoreApplication::translate("Hand", "%n gesture(s) each", nullptr, leftGestures);
  } else {
    counts = QCoreApplication::translate("Hand", "%1 and %2 gestures")
                 .arg(leftGestures)
                 .arg(rightGestures);
  }
  if (illegal > 0)
    counts = QCoreApplication::translate("Hand", "%1, %n illegal", nullptr, illegal).arg(counts);
  return QCoreApplication::translate("Hand", "Histories inconsistent: %1").arg(counts);
}
