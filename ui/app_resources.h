#pragma once

#include <QIcon>
#include <QString>
#include <cstdint>

// The application title, the first part of the window title.
QString AppTitle();

// The icon of IDR_MAINFRAME (the application's), IDI_OK or IDI_WARNING; none for another id.
QIcon LoadIcon(std::uint32_t id);
