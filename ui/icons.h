#pragma once

#include <QByteArray>
#include <QIcon>
#include <QPalette>
#include <QString>

// The program's pictures. Each is an SVG file; the build draws it ahead at the device sizes
// the window shows it at, into files of raw pixels beside it (NAME-SIDE.rgba for NAME.svg:
// SIDE by SIDE pixels of premultiplied RGBA, row by row). An icon takes such a file where there
// is one for the size asked and draws the SVG, through Qt's SVG image plugin, at any other
// size: each size is made when first asked for, and looks the same either way. A missing SVG
// gives a null icon.

// The picture of the SVG file `file` as the file draws it.
QIcon ProgramIcon(const QString& file);

// The picture of a toolbar button from the SVG file `file`. On a light palette it is drawn
// as the file draws it; on a dark one, whose button face is darker than its text, every stroke
// of less than 3:1 against the button face is drawn in the palette's button-text colour, so
// that the picture's lines stand out on the button as they do on a light one.
QIcon ToolbarIcon(const QString& file);

// The SVG text `svg` as ToolbarIcon draws it on `palette`.
QByteArray SvgForPalette(const QByteArray& svg, const QPalette& palette);
