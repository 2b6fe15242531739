#pragma once

#include <QDialog>

#include "kr/spell.h"

// Lists the spells of a book, one line each: gestures, " - ", name.
class CSpellBookDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CSpellBookDlg(const kr::CSpellBook& book, QWidget* parent = nullptr);
};
