#include "hand_texts.h"

#include <QCoreApplication>

#include "kr/characters.h"
#include "kr/gestures.h"

QString HandName(Hand hand) {
  // The core's names are string literals, so their views end in a NUL.
  const std::string_view name = hand == Hand::Left ? kr::kLeftHand : kr::kRightHand;
  return QCoreApplication::translate("Hand", name.data());
}

QString StatusLine(Hand hand, std::string_view rawHistory) {
  // A history field holds far fewer characters than an int counts.
  const int gestures = static_cast<int>(kr::CountCharacters(rawHistory));
  const int illegal = static_cast<int>(kr::CountIllegalGestures(rawHistory));
  // English has one form for 1 and one for every other number. Each is a text of its own, so
  // that the line reads right with no translation loaded; the second one's translation gives
  // every other number the forms its language needs.
  QString line = gestures == 1
                     ? QCoreApplication::translate("Hand", "%1: %n gesture", nullptr, gestures)
                     : QCoreApplication::translate("Hand", "%1: %n gestures", nullptr, gestures);
  line = line.arg(HandName(hand));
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
  // As for the status lines, one text for one and one for any other number.
  QString counts;
  if (leftGestures == rightGestures) {
    counts = leftGestures == 1
                 ? QCoreApplication::translate("Hand", "%n gesture each", nullptr, leftGestures)
                 : QCoreApplication::translate("Hand", "%n gestures each", nullptr, leftGestures);
  } else {
    counts = QCoreApplication::translate("Hand", "%1 and %2 gestures")
                 .arg(leftGestures)
                 .arg(rightGestures);
  }
  if (illegal > 0)
    counts = QCoreApplication::translate("Hand", "%1, %n illegal", nullptr, illegal).arg(counts);
  return QCoreApplication::translate("Hand", "Histories inconsistent: %1").arg(counts);
}
