#pragma once

#include <QAction>
#include <QActionGroup>

// What an update handler sets on one command's menu item and toolbar button.
class CCmdUI {
 public:
  // `radioGroup` holds the commands that show a radio mark; none of them need be marked.
  CCmdUI(QAction& action, QActionGroup& radioGroup) : action_(action), radioGroup_(radioGroup) {}

  // A check mark in the menu, a pressed button on the toolbar.
  void SetCheck(bool checked) {
    action_.setCheckable(true);
    action_.setChecked(checked);
  }

  // A bullet in the menu; the other commands of the group keep theirs until updated.
  void SetRadio(bool on) {
    if (action_.actionGroup() != &radioGroup_) radioGroup_.addAction(&action_);
    action_.setCheckable(true);
    action_.setChecked(on);
  }

 private:
  QAction& action_;
  QActionGroup& radioGroup_;
};
