#pragma once

#include <functional>

#include "print_layout.h"

class QPrintDialog;
class QString;
class QWidget;

// The printout lives in a module of its own, kr_print, the one part of the program that links
// Qt's print support: the program loads it on its first Print, so that start-up loads neither.

// Runs the printout's print dialog, set up for its printer; true when accepted.
using PrintDialog = std::function<bool(QPrintDialog& dialog)>;

// What the module exports under kPrintSpellPageSymbol: prints the page of `texts` as the print
// job `jobName` on the printer that `dialog` (the platform's print dialog where it is null)
// sets up; nothing when the dialog is cancelled. False, with the reason in `reason`, when
// there is nothing to print to or the printer cannot be opened.
using PrintSpellPageFunction = bool (*)(const kr::SpellPrintTexts& texts, const QString& jobName,
                                        QWidget* parent, const PrintDialog* dialog,
                                        QString& reason);
inline constexpr char kPrintSpellPageSymbol[] = "KrPrintSpellPage";

// The same through the module, which is loaded when first needed: from the program's folder,
// where it is installed beside the program, or from one of the application's library paths.
// False, with the reason in `reason`, when it cannot be loaded or cannot print.
bool PrintSpellPage(const kr::SpellPrintTexts& texts, const QString& jobName, QWidget* parent,
                    const PrintDialog* dialog, QString& reason);
