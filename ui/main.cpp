#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>

#include "app_resources.h"
#include "display_check.h"
#include "kr/version.h"
#include "main_frame.h"
#include "page_file.h"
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

// A text of the command line as a terminal shows it (the help wrapped at 80 columns, the
// program named as it was started) and as a message box shows it, which wraps long lines
// itself and has no room for a path: lines whole, the program named by its file name.
struct Text {
  QString terminal;
  QString box;
};

Text Plain(const QString& text) { return {text, text}; }

bool Print(std::FILE* stream, const Text& text) {
#ifdef Q_OS_WIN
  if (kr::windows::ShowInMessageBox(text.box, stream == stderr)) return true;
#endif
  const QByteArray bytes = text.terminal.toLocal8Bit();
  return std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream) ==
             static_cast<std::size_t>(bytes.size()) &&
         std::fflush(stream) == 0;
}

// The help's description, a paragraph a line.
constexpr const char* kDescription[] = {
    "Follow the spells of both hands in a turn-based wizards' duel.",
    "The toolkit's own options, such as -platform NAME and -style STYLE, work as well."};

// The words of `paragraph` on lines of at most `width` characters (a longer word alone).
QString Wrapped(const QString& paragraph, qsizetype width) {
  QString text;
  qsizetype lineStart = 0;
  for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (text.size() > lineStart) {
      const bool full = text.size() - lineStart + 1 + word.size() > width;
      text += full ? QLatin1Char('\n') : QLatin1Char(' ');
      if (full) lineStart = text.size();
    }
    text += word;
  }
  return text;
}

// `text` with the parser's usage line, which names the program as it was started, naming it
// by its file name.
QString ForBox(QString text) {
  const QString usage = QStringLiteral("Usage: ");
  const QString started = usage + QCoreApplication::arguments().value(0);
  return text.replace(started,
                      usage + QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

// kr's options, the toolkit's and the page file, as kr reads its command line.
struct CommandLine {
  QCommandLineParser parser;
  // "-?" and "/?" as Windows programs take them, and both spellings of the version switch,
  // as kr-analyze takes them too.
  const QCommandLineOption help{{QStringLiteral("?"), QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Print this help and exit (/? too).")};
  const QCommandLineOption version{
      {QStringLiteral("v"), QStringLiteral("V"), QStringLiteral("version")},
      QStringLiteral("Print the version and exit.")};
  bool parsed = false;

  explicit CommandLine(QStringList arguments) {
    // Single-dash words such as -platform and -style are the toolkit's options, as it reads
    // them.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(help);
    parser.addOption(version);
    AddToolkitOptions(parser);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A saved battle page to import at start-up."),
                                 QStringLiteral("[FILE]"));
    if (!arguments.isEmpty())
      std::replace(arguments.begin() + 1, arguments.end(), QStringLiteral("/?"),
                   QStringLiteral("-?"));
    parsed = parser.parse(arguments);
  }

  // The page file named, if any.
  QString PageFile() const {
    const QStringList files = parser.positionalArguments();
    return files.isEmpty() ? QString() : files.constFirst();
  }

  // The help as the parser writes it, around the description wrapped for a terminal or whole.
  Text Help() {
    QStringList wrapped;
    QStringList whole;
    for (const char* paragraph : kDescription) {
      whole << QString::fromLatin1(paragraph);
      wrapped << Wrapped(whole.constLast(), 79);
    }
    parser.setApplicationDescription(wrapped.join(QLatin1Char('\n')));
    Text text{parser.helpText(), QString()};
    parser.setApplicationDescription(whole.join(QLatin1Char('\n')));
    text.box = ForBox(parser.helpText());
    return text;
  }
};

// The window system that the command line asks for, should it fail to start.
struct WindowSystemOptions {
  QString platform;  // -platform
  QString display;   // -display
};
WindowSystemOptions windowSystem;

// Handles the command line before any window system is touched, so that --help, --version
// and a wrong option work without a display. Exit::None means: go on and open the window.
Exit HandleCommandLine(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  CommandLine line(arguments);
  const QCommandLineParser& parser = line.parser;
  const bool oneFile = parser.positionalArguments().size() <= 1;

  if (line.parsed && oneFile && !parser.isSet(line.help) && !parser.isSet(line.version)) {
    windowSystem = {parser.value(QStringLiteral("platform")),
                    parser.value(QStringLiteral("display"))};
    if (!MissingDisplay(windowSystem.platform, parser.isSet(QStringLiteral("display"))))
      return Exit::None;
    // In the user's language, as the window would have spoken.
    QCoreApplication core(argc, argv);
    const CTranslations translations;
    Print(stderr, Plain(QStringLiteral("kr: %1\n").arg(NoDisplayMessage())));
    return Exit::Failed;
  }

  // The help's usage line names the program as it was started; that needs an application.
  QCoreApplication core(argc, argv);
  if (!line.parsed || !oneFile) {
    const QString error =
        line.parsed
            ? QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().at(1))
            : parser.errorText();
    const QString usage = parser.helpText().section(QLatin1Char('\n'), 0, 0);
    const QString message = QStringLiteral("kr: %1\n%2\n").arg(error, usage);
    Print(stderr, {message, ForBox(message)});
    return Exit::Usage;
  }
  const Text out =
      parser.isSet(line.help) ? line.Help() : Plain(QStringLiteral("kr " KR_VERSION "\n"));
  if (!Print(stdout, out)) {
    std::fputs("kr: cannot write to standard output\n", stderr);
    return Exit::Failed;
  }
  return Exit::Done;
}

QtMessageHandler toolkitMessages = nullptr;

// Hears the toolkit's messages while the application starts the window system. Where it
// cannot (a display that does not answer, a window system it has no plugin for), the toolkit
// gives up with a fatal message and would abort the program, leaving a core dump; kr says
// why instead, in the user's language, and ends with status 1. Looked into only then, so
// that a start that works costs nothing.
void HearStartingToolkit(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
  if (type != QtFatalMsg) {
    if (toolkitMessages) toolkitMessages(type, context, message);
    return;
  }
  const CTranslations translations;
  Print(stderr,
        Plain(QStringLiteral("kr: %1\n")
                  .arg(WindowSystemFailure(windowSystem.platform, windowSystem.display, message))));
  std::_Exit(static_cast<int>(Exit::Failed));
}

// The page file named on the command line, as the system names it: on Windows from the wide
// command line, which the application's arguments are; elsewhere the argument's own bytes,
// which need not be UTF-8, out of what the application left of `argv` (its toolkit options
// taken out). None if none is named.
std::optional<PageFilePath> PageFileArgument(int argc, char* argv[]) {
  const QString page = CommandLine(QCoreApplication::arguments()).PageFile();
  if (page.isEmpty()) return std::nullopt;
#ifdef Q_OS_WIN
  Q_UNUSED(argc);
  Q_UNUSED(argv);
#else
  // The argument that reads as the parser's page; the page comes after every option.
  for (int i = argc - 1; i > 0; --i)
    if (QString::fromLocal8Bit(argv[i]) == page) return PageFilePath(std::string(argv[i]));
#endif
  return PageFilePathOf(page);
}

// Says on standard error why the page file named on the command line changed nothing, once it
// has been read, as a program does with its arguments; the window's message pane says it too.
// A Windows program has no standard error to write to, and shows no message box for it.
void ReportPageFile(CMainFrame& frame, const PageFilePath& path) {
#ifndef Q_OS_WIN
  // Heard once: the first file read is this one, or one opened in its place.
  auto heard = std::make_shared<QMetaObject::Connection>();
  *heard = QObject::connect(
      &frame, &CMainFrame::pageRead, &frame, [heard, path](const PageImport& page) {
        if (page.source != PageSource::File) return;
        QObject::disconnect(*heard);
        if (page.unread == Unread::Unreadable && page.path == path)
          Print(stderr, Plain(QStringLiteral("kr: %1: %2\n").arg(ShownPath(path), page.reason)));
      });
#else
  Q_UNUSED(frame);
  Q_UNUSED(path);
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
  toolkitMessages = qInstallMessageHandler(HearStartingToolkit);
  QApplication application(argc, argv);
  qInstallMessageHandler(toolkitMessages);
  // Before any window: every text is translated as it is made.
  const CTranslations translations;
  // Wayland compositors and X11 docks find the window's icon and name through this entry.
  QGuiApplication::setDesktopFileName(QStringLiteral(KR_APP_ID));

  CToolApp app;
  app.InitInstance();
  if (const std::optional<PageFilePath> page = PageFileArgument(argc, argv)) {
    ReportPageFile(*app.mainFrame, *page);
    app.mainFrame->OpenPageFile(*page);
  }
  return QApplication::exec();
}
