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
