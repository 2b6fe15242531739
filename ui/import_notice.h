#pragma once

#include <QString>

#include "page_import.h"

// What the message pane says after an import, in the user's language: what the page held
// ("Game 812: 3 spells; histories of 5 and 5 turns; 1 other wizard"), or why nothing
// changed. The one text of every way in: Paste, Follow Clipboard, a drop and a page file.
QString ImportNotice(const PageImport& page);
