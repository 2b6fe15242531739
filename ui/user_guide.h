#pragma once

#include <QString>
#include <QStringView>
#include <QUrl>

// Whether `host` can serve the product's web page: a build names a real host, or keeps a
// placeholder under one of the names reserved never to resolve (".example", ".invalid").
bool IsRealHelpHost(QStringView host);

// The user guide kr.html as installed with the program, or, for a program that is not
// installed, the one in the source tree it was built from; empty when there is neither.
QString UserGuidePath();

// What the help command opens for a build whose web host is `host`: the product's web page
// when it is a real host, otherwise the user guide at `guide` (nothing without a guide).
QUrl HelpAddressFor(const QString& host, const QString& guide);
