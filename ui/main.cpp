#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <initializer_list>

#include "kr/version.h"
#include "tool_app.h"
#ifdef Q_OS_WIN
#include "windows_app.h"
#endif

namespace {

enum class Exit { None = -1, Done = 0, Failed = 1, Usage = 2 };

// The toolkit's own options, which the QApplication takes out of the arguments itself. They
// are known here only so that the parser, which runs before there is a QApplication, lets
// them through with their values.
void AddToolkitOptions(QCommandLineParser& parser) {
  for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin",
                           "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "display",
                           "geometry", "name", "style", "stylesheet", "dialogs", "fontengine",
                           "darkmode"}) {
    QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
  for (const char* name : {"reverse", "widgetcount", "sync", "nograb", "dograb"}) {
    QCommandLineOption option(QString::fromLatin1(name));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
}

bool Print(std::FILE* stream, const QString& text) {
#ifdef Q_OS_WIN
  if (kr::windows::ShowInMessageBox(text, stream == stderr)) return true;
#endif
  const QByteArray bytes = text.toLocal8Bit();
  return std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream) ==
             static_cast<std::size_t>(bytes.size()) &&
         std::fflush(stream) == 0;
}

// Handles the command line before any window system is touched, so that --help, --version
// and a wrong option work without a display. Exit::None means: go on and open the window.
Exit HandleCommandLine(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

  QCommandLineParser parser;
  // Single-dash words such as -platform and -style are the toolkit's options, as it reads them.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(
      QStringLiteral("Follow the spells of both hands in a turn-based wizards' duel.\n"
                     "The toolkit's own options, such as -platform NAME and -style STYLE,\n"
                     "work as well."));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Print this help and exit."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Print the version and exit."));
  parser.addOption(help);
  parser.addOption(version);
  AddToolkitOptions(parser);

  const bool parsed = parser.parse(arguments);
  if (parsed && parser.positionalArguments().isEmpty() && !parser.isSet(help) &&
      !parser.isSet(version))
    return Exit::None;

  // The help's usage line names the program as it was started; that needs an application.
  QCoreApplication core(argc, argv);
  QString out;
  if (!parsed || !parser.positionalArguments().isEmpty()) {
    const QString error = parsed ? QStringLiteral("Unexpected argument '%1'.")
                                       .arg(parser.positionalArguments().constFirst())
                                 : parser.errorText();
    const QString usage = parser.helpText().section(QLatin1Char('\n'), 0, 0);
    Print(stderr, QStringLiteral("kr: %1\n%2\n").arg(error, usage));
    return Exit::Usage;
  }
  if (parser.isSet(help))
    out = parser.helpText();
  else
    out = QStringLiteral("kr " KR_VERSION "\n");
  if (!Print(stdout, out)) {
    std::fputs("kr: cannot write to standard output\n", stderr);
    return Exit::Failed;
  }
  return Exit::Done;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Named for the platform's settings store; the program keeps nothing there.
  QCoreApplication::setOrganizationName(QStringLiteral(KR_ORGANIZATION));
  QCoreApplication::setOrganizationDomain(QStringLiteral(KR_HELP_HOST));
  QCoreApplication::setApplicationName(QStringLiteral("kr"));
  QCoreApplication::setApplicationVersion(QStringLiteral(KR_VERSION));

  if (const Exit status = HandleCommandLine(argc, argv); status != Exit::None)
    return static_cast<int>(status);

#ifdef Q_OS_WIN
  kr::windows::MarkRunning();
#endif
  QApplication application(argc, argv);
  // Wayland compositors and X11 docks find the window's icon and name through this entry.
  QGuiApplication::setDesktopFileName(QStringLiteral(KR_APP_ID));

  CToolApp app;
  if (!app.InitInstance()) return 0;
  return QApplication::exec();
}
