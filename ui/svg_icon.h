#pragma once

#include <QIcon>
#include <string_view>

// The icon drawn from one of the program's SVG files (by file name, e.g. "app.svg"), at each
// size only when that size is first shown, and sharp at any device pixel ratio. It needs no
// image plugin at run time. Null when the file is missing or invalid.
QIcon LoadSvgIcon(std::string_view file);
