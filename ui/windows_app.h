// What kr.exe does at start that only Windows needs.
#pragma once

class QString;

namespace kr::windows {

// Holds, until the process ends, the named mutex by which the installer and the uninstaller
// see that kr runs and refuse to replace its files.
void MarkRunning();

// Shows the text of --help, --version or a usage error in a message box when the program has
// no console to write it to and its output is not redirected, as Qt's command-line parser does
// for programs without a console. Returns false when the text is to be written to the
// standard streams instead.
bool ShowInMessageBox(const QString& text, bool error);

}  // namespace kr::windows
