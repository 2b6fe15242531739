#pragma once

#include <QByteArray>
#include <QIcon>
#include <QPalette>
#include <QString>

// The picture of a toolbar button from the SVG file `file`. On a light palette it is drawn
// as the file draws it; on a dark one, whose button face is darker than its text, every stroke
// of less than 3:1 against the button face is drawn in the palette's button-text colour, so
// that the picture's lines stand out on the button as they do on a light one.
QIcon ToolbarIcon(const QString& file);

// The SVG text `svg` as ToolbarIcon draws it on `palette`.
QByteArray SvgForPalette(const QByteArray& svg, const QPalette& palette);
