#pragma once

#include <QString>
#include <QStringView>
#include <QUrl>

// Whether `host` can serve the product's web page: a build names a real host, or keeps a
// placeholder under one of the names reserved never to resolve (".example", ".invalid").
bool IsRealHelpHost(QStringView host);

// The user guide kr.html as installed with the program, or, for a program that runs in its
// build directory, the one in the source tree beside it; empty when there is neither. Found
// from where the program is, so that no build's path is part of it.
QString UserGuidePath();

// What the help command opens for a build whose web host is `host`: the product's web page
// when it is a real host, otherwise the user guide at `guide` (nothing without a guide).
QUrl HelpAddressFor(const QString& host, const QString& guide);
