#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <initializer_list>

#include "app_resources.h"
#include "display_check.h"
#include "kr/version.h"
#include "main_frame.h"
#include "tool_app.h"
#include "translations.h"
#ifdef Q_OS_WIN
#include "windows_app.h"
#endif

namespace {

enum class Exit { None = -1, Done = 0, Failed = 1, Usage = 2 };

// The toolkit's own options, which the QApplication takes out of the arguments itself. They
// are known here only so that the parser, which runs before there is a QApplication, lets
// them through with their values.
void AddToolkitOptions(QCommandLineParser& parser) {
  for (const char* name :
       {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
        "qwindowicon", "qwindowtitle", "session", "display", "geometry", "name", "style",
        "stylesheet", "dialogs", "fontengine", "darkmode"}) {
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

// kr's options, the toolkit's and the page file, as kr reads its command line.
struct CommandLine {
  QCommandLineParser parser;
  const QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Print this help and exit.")};
  const QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Print the version and exit.")};
  bool parsed = false;

  explicit CommandLine(const QStringList& arguments) {
    // Single-dash words such as -platform and -style are the toolkit's options, as it reads
    // them.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Follow the spells of both hands in a turn-based wizards' duel.\n"
                       "The toolkit's own options, such as -platform NAME and -style STYLE,\n"
                       "work as well."));
    parser.addOption(help);
    parser.addOption(version);
    AddToolkitOptions(parser);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A saved battle page to import at start-up."),
                                 QStringLiteral("[FILE]"));
    parsed = parser.parse(arguments);
  }

  // The page file named, if any.
  QString PageFile() const {
    const QStringList files = parser.positionalArguments();
    return files.isEmpty() ? QString() : files.constFirst();
  }
};

// Handles the command line before any window system is touched, so that --help, --version
// and a wrong option work without a display. Exit::None means: go on and open the window.
Exit HandleCommandLine(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const CommandLine line(arguments);
  const QCommandLineParser& parser = line.parser;
  const bool oneFile = parser.positionalArguments().size() <= 1;

  if (line.parsed && oneFile && !parser.isSet(line.help) && !parser.isSet(line.version)) {
    if (!MissingDisplay(parser.value(QStringLiteral("platform")),
                        parser.isSet(QStringLiteral("display"))))
      return Exit::None;
    // In the user's language, as the window would have spoken.
    QCoreApplication core(argc, argv);
    const CTranslations translations;
    Print(stderr, QStringLiteral("kr: %1\n").arg(NoDisplayMessage()));
    return Exit::Failed;
  }

  // The help's usage line names the program as it was started; that needs an application.
  QCoreApplication core(argc, argv);
  QString out;
  if (!line.parsed || !oneFile) {
    const QString error =
        line.parsed
            ? QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().at(1))
            : parser.errorText();
    const QString usage = parser.helpText().section(QLatin1Char('\n'), 0, 0);
    Print(stderr, QStringLiteral("kr: %1\n%2\n").arg(error, usage));
    return Exit::Usage;
  }
  if (parser.isSet(line.help))
    out = parser.helpText();
  else
    out = QStringLiteral("kr " KR_VERSION "\n");
  if (!Print(stdout, out)) {
    std::fputs("kr: cannot write to standard output\n", stderr);
    return Exit::Failed;
  }
  return Exit::Done;
}

// Says why the page file named on the command line changed nothing on standard error, as a
// program does with its arguments; the window's message pane says it too. A Windows program
// has no standard error to write to, and shows no message box for it.
void ReportPageFile(const QString& path, const QString& reason) {
#ifndef Q_OS_WIN
  Print(stderr, QStringLiteral("kr: %1: %2\n").arg(path, reason));
#else
  Q_UNUSED(path);
  Q_UNUSED(reason);
#endif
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
  // Before any window: every text is translated as it is made.
  const CTranslations translations;
  // Wayland compositors and X11 docks find the window's icon and name through this entry.
  QGuiApplication::setDesktopFileName(QStringLiteral(KR_APP_ID));

  CToolApp app;
  app.InitInstance();
  // The arguments as the application has them: the toolkit's options taken out, and on
  // Windows every character of the file's name kept.
  if (const QString page = CommandLine(QCoreApplication::arguments()).PageFile(); !page.isEmpty()) {
    QString reason;
    if (!app.mainFrame->OpenPageFile(page, reason)) ReportPageFile(page, reason);
  }
  return QApplication::exec();
}
