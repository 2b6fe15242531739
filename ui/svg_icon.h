#pragma once

#include <QIcon>
#include <string_view>

// The icon drawn from one of the program's SVG files (by file name, e.g. "app.svg").
QIcon LoadSvgIcon(std::string_view file);
