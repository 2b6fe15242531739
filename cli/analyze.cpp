#include "analyze.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <istream>
#include <new>
#include <optional>
#include <ostream>
#include <string_view>
#include <system_error>
#include <utility>

#include "kr/battle_import.h"
#include "kr/builtin_books.h"
#include "kr/escape.h"
#include "kr/page_reader.h"
#include "kr/version.h"
#include "platform.h"
#include "report.h"
#include "report_writer.h"

namespace kr::cli {
namespace {

// The help's columns: names and values up to kHelpColumn, then the descriptions, wrapped
// by hand (CLI11 does not) to at most kHelpWidth columns: a console of 80 columns moves to
// a new line after the 80th, before the line's own break.
constexpr std::size_t kHelpColumn = 30;
constexpr std::size_t kHelpWidth = 79;

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return std::ranges::equal(a, b, {}, fold, fold);
}

std::unique_ptr<CSpellBook> BuiltInBookNamed(std::string_view name) {
  for (const BuiltInBookInfo& info : kBuiltInBooks)
    if (SameIgnoringCase(info.name, name)) return CreateBuiltInBook(info.kind);
  return nullptr;
}

// The books' names in quotes, separated by ", ": on one line, or for the help with a line
// break wherever the next name would end past kHelpWidth, when the first line starts at
// column `first`.
std::string BuiltInBookList(std::optional<std::size_t> first = std::nullopt) {
  std::string list;
  std::size_t column = first.value_or(0);
  for (const BuiltInBookInfo& info : kBuiltInBooks) {
    const bool last = &info == std::end(kBuiltInBooks) - 1;
    const std::string item = "\"" + std::string(info.name) + "\"" + (last ? "" : ",");
    if (!list.empty()) {
      const bool wrap = first && column + 1 + item.size() > kHelpWidth;
      list += wrap ? "\n" : " ";
      column = wrap ? kHelpColumn : column + 1;  // CLI11 indents the next line
    }
    list += item;
    column += item.size();
  }
  return list;
}

// How the messages name a page: its name as given, which may hold anything, escaped as page
// text is.
std::string PageName(const std::string& path) {
  return "'" + (path == "-" ? std::string("standard input") : EscapedName(path)) + "'";
}

// Histories such as "->P?P" look like options to CLI11, so they are picked out here and
// CLI11 sees only the options; everything after "--" is a history too. "/?" asks for the
// help, as on Windows.
struct Arguments {
  std::vector<std::string> options;
  std::vector<std::string> histories;
};

Arguments SplitArguments(const std::vector<std::string>& args) {
  Arguments split;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      split.histories.insert(split.histories.end(),
                             args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      break;
    }
    if ((arg == "--book" || arg == "--page") && i + 1 < args.size()) {
      // Joined, so that a value starting with "-" stays a value.
      split.options.push_back(arg + "=" + args[++i]);
    } else if (arg == "/?") {
      split.options.push_back("-?");
    } else if (arg.starts_with("--") || arg == "-h" || arg == "-?" || arg == "-v" || arg == "-V") {
      split.options.push_back(arg);
    } else {
      split.histories.push_back(arg);
    }
  }
  return split;
}

// Everything but the last checks: the output's arrival and memory.
int Analyze(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err, bool colour) {
  CLI::App app("Finished spells and spells in progress of both hands.", "kr-analyze");
  std::string bookName(kBookStandard);
  std::string pagePath;
  bool json = false;
  std::string left = "B";
  std::string right = "B";
  app.get_formatter()->column_width(kHelpColumn);
  app.set_help_flag("-h,-?,--help", "Print this help message and exit (/? too)");
  const std::string booksIntro = "Built-in spell book, in any case:";
  app.add_option("--book", bookName,
                 booksIntro + " " + BuiltInBookList(kHelpColumn + booksIntro.size() + 1))
      ->type_name("NAME")
      ->capture_default_str();
  const CLI::Option* pageOption =
      app.add_option("--page", pagePath,
                     "Battle page to read ('-' for standard input), at\nmost " +
                         ByteSizeText(kMaxPageBytes) +
                         "; its spell book and histories\nreplace the others")
          ->type_name("FILE");
  app.add_flag("--json", json, "Print one JSON object");
  // Both spellings of the short switch, as kr takes them too.
  app.set_version_flag("-v,-V,--version", std::string("kr-analyze ") + KR_VERSION);
  app.add_option("LEFT", left, "Gesture history of the left hand")
      ->type_name("")
      ->capture_default_str();
  app.add_option("RIGHT", right, "Gesture history of the right hand")
      ->type_name("")
      ->capture_default_str();
  app.footer(
      "Exit status: 0 done, 1 unreadable or refused page, failed output or no\nmemory, "
      "2 usage error, 3 a page with neither a spell book nor a history.");

  Arguments split = SplitArguments(args);
  std::reverse(split.options.begin(), split.options.end());  // CLI11 takes them last first
  try {
    app.parse(split.options);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return kDone;
  } catch (const CLI::CallForVersion& e) {
    out << e.what() << "\n";
    return kDone;
  } catch (const CLI::ParseError& e) {
    // The message may quote an argument.
    std::string message;
    EscapeControls(e.what(), message);
    err << "kr-analyze: " << message << "; try --help\n";
    return kUsageError;
  }
  if (split.histories.size() > 2) {
    err << "kr-analyze: at most two histories, LEFT and RIGHT; try --help\n";
    return kUsageError;
  }
  if (split.histories.size() > 0) left = split.histories[0];
  if (split.histories.size() > 1) right = split.histories[1];

  std::unique_ptr<CSpellBook> book = BuiltInBookNamed(bookName);
  if (!book) {
    err << "kr-analyze: unknown spell book \"" << EscapedName(bookName) << "\"; the books are "
        << BuiltInBookList() << "\n";
    return kUsageError;
  }

  std::optional<PageContents> page;
  if (pageOption->count() > 0) {
    std::string error;
    std::optional<std::string> text = pagePath == "-"
                                          ? ReadPage(in, kMaxPageBytes, error)
                                          : ReadPageFile(pagePath, kMaxPageBytes, error);
    if (!text) {
      err << "kr-analyze: cannot read page " << PageName(pagePath) << ": " << error << "\n";
      return kFailed;
    }
    page = ImportPage(std::move(*text), book, left, right);
    if (!page) {
      err << "kr-analyze: page " << PageName(pagePath) << " refused: " << TooManySpellsReason()
          << "\n";
      return kFailed;
    }
    if (!page->book && !page->left && !page->right) {
      err << "kr-analyze: no spell book and no history in " << PageName(pagePath) << "\n";
      return kEmptyPage;
    }
  }

  ReportWriter report(out);
  if (json)
    WriteJsonReport(*book, left, right, page, report);
  else
    // A pasted book is news to the reader: the report lists it.
    WriteTextReport(
        *book, left, right, colour, page && page->book, report,
        page ? std::span<const OtherWizard>(page->others) : std::span<const OtherWizard>());
  report.Finish();
  return kDone;
}

void ReportOutputFailure(std::ostream& err, int error) {
  err << "kr-analyze: cannot write the output";
  if (error != 0) err << ": " << std::generic_category().message(error);
  err << "\n";
}

}  // namespace

std::optional<PageContents> ImportPage(std::string&& pageText, std::unique_ptr<CSpellBook>& book,
                                       std::string& left, std::string& right) {
  BattleImport page = ParseSavedPage(std::move(pageText));
  if (page.tooManySpells) return std::nullopt;
  PageContents contents{page.book != nullptr, page.leftHistory.has_value(),
                        page.rightHistory.has_value(), std::move(page.wizard),
                        std::move(page.others)};
  if (page.book) book = std::move(page.book);
  if (page.leftHistory) left = std::move(*page.leftHistory);
  if (page.rightHistory) right = std::move(*page.rightHistory);
  return contents;
}

bool UseColour(bool terminal, const char* noColor, const char* term) {
  if (noColor != nullptr && *noColor != '\0') return false;
  if (term != nullptr && std::string_view(term) == "dumb") return false;
  return terminal;
}

int RunAnalyze(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err, bool colour) {
  try {
    errno = 0;
    const int status = Analyze(args, in, out, err, colour);
    // Output that never arrived is no success; the cause is the flush's own.
    errno = 0;
    if (!out.flush()) {
      ReportOutputFailure(err, errno);
      return kFailed;
    }
    return status;
  } catch (const OutputFailed& failed) {
    ReportOutputFailure(err, failed.error);
    return kFailed;
  } catch (const std::bad_alloc&) {
    return ReportOutOfMemory(err);
  }
}

int ReportOutOfMemory(std::ostream& err) {
  err << "kr-analyze: out of memory\n";
  return kFailed;
}

}  // namespace kr::cli
