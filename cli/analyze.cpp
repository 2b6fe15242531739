#include "analyze.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <istream>
#include <iterator>
#include <ostream>
#include <utility>

#include "kr/battle_import.h"
#include "kr/builtin_books.h"
#include "kr/gestures.h"
#include "kr/matching.h"
#include "platform.h"

namespace kr::cli {
namespace {

constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kBoldRed = "\x1b[1;31m";
constexpr std::string_view kReset = "\x1b[0m";

struct HandLists {
  CSpellMatchList finished;
  CSpellMatchList next;
};

HandLists AnalyzeHand(const CSpellBook& book, std::string_view hand, std::string_view other) {
  return {FindFinishedSpells(book, hand, other), FindSpellsInProgress(book, hand, other)};
}

nlohmann::ordered_json EntriesJson(const CSpellMatchList& list) {
  auto entries = nlohmann::ordered_json::array();
  const std::vector<RenderedLine> lines = RenderMatchLines(list);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const CSpell& spell = list.spells[i];
    nlohmann::ordered_json entry;
    entry["matched"] = spell.matched;
    entry["gestures"] = spell.gestures;
    entry["name"] = spell.name;
    entry["line"] = lines[i].Text();
    entry["style"] = StyleMask(lines[i]);
    entries.push_back(std::move(entry));
  }
  return entries;
}

nlohmann::ordered_json HandJson(const CSpellBook& book, std::string_view label,
                                std::string_view hand, std::string_view other) {
  const HandLists lists = AnalyzeHand(book, hand, other);
  nlohmann::ordered_json json;
  json["history"] = hand;
  json["illegal"] = CountIllegalGestures(hand);
  json["status"] = StatusLine(label, hand);
  json["finished"] = EntriesJson(lists.finished);
  json["next"] = EntriesJson(lists.next);
  return json;
}

void AppendList(std::string& text, std::string_view heading, const CSpellMatchList& list,
                bool ansi) {
  text.append(heading).append(":\n");
  const std::vector<RenderedLine> lines = RenderMatchLines(list);
  if (lines.empty()) text.append("  (none)\n");
  for (const RenderedLine& line : lines)
    text.append("  ").append(ansi ? AnsiLine(line) : line.Text());
}

void AppendHand(std::string& text, const CSpellBook& book, std::string_view label,
                std::string_view hand, std::string_view other, bool ansi) {
  const HandLists lists = AnalyzeHand(book, hand, other);
  text.append("\n").append(StatusLine(label, hand)).append("\n");
  text.append("History: ").append(hand).append("\n");
  AppendList(text, "Finished Spells", lists.finished, ansi);
  AppendList(text, "Next Spells", lists.next, ansi);
}

std::unique_ptr<CSpellBook> BuiltInBookNamed(std::string_view name) {
  for (const BuiltInBookInfo& info : kBuiltInBooks)
    if (info.name == name) return CreateBuiltInBook(info.commandId);
  return nullptr;
}

std::string BuiltInBookList() {
  std::string list;
  for (const BuiltInBookInfo& info : kBuiltInBooks) {
    if (!list.empty()) list += ", ";
    list.append("\"").append(info.name).append("\"");
  }
  return list;
}

// Reads the whole page as bytes; on failure returns false with the reason in `error`.
bool ReadPage(const std::string& path, std::istream& in, std::string& page, std::string& error) {
  if (path == "-") {
    page.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
      error = "read error";
      return false;
    }
    return true;
  }
  const File file = OpenFile(path, "rb");
  if (!file) {
    error = ErrorText(errno);
    return false;
  }
  char buffer[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) page.append(buffer, got);
  if (std::ferror(file.get())) {
    error = ErrorText(errno);
    return false;
  }
  return true;
}

// Histories such as "->P?P" look like options to CLI11, so they are picked out here and
// CLI11 sees only the options; everything after "--" is a history too.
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
    } else if (arg.starts_with("--") || arg == "-h") {
      split.options.push_back(arg);
    } else {
      split.histories.push_back(arg);
    }
  }
  return split;
}

}  // namespace

std::string AnsiLine(const RenderedLine& line) {
  std::string text;
  for (const StyledRun& run : line.runs) {
    if (run.style == RunStyle::Plain) {
      text += run.text;
      continue;
    }
    text.append(run.style == RunStyle::Made ? kBold : kBoldRed).append(run.text).append(kReset);
  }
  return text;
}

nlohmann::ordered_json AnalysisJson(const CSpellBook& book, std::string_view left,
                                    std::string_view right) {
  nlohmann::ordered_json json;
  json["book"] = book.name;
  auto spells = nlohmann::ordered_json::array();
  for (const CSpell& spell : book.spells())
    spells.push_back({{"gestures", spell.gestures}, {"name", spell.name}});
  json["spells"] = std::move(spells);
  json["consistent"] = HistoriesConsistent(left, right);
  json["left"] = HandJson(book, "Left Hand", left, right);
  json["right"] = HandJson(book, "Right Hand", right, left);
  return json;
}

std::string AnalysisText(const CSpellBook& book, std::string_view left, std::string_view right,
                         bool ansi, bool listBook) {
  std::string text = "Spell book: " + book.name + "\n";
  if (listBook)
    for (const CSpell& spell : book.spells())
      text.append("  ").append(spell.gestures).append(" - ").append(spell.name).append("\n");
  text +=
      HistoriesConsistent(left, right) ? "Histories: consistent\n" : "Histories: inconsistent\n";
  AppendHand(text, book, "Left Hand", left, right, ansi);
  AppendHand(text, book, "Right Hand", right, left, ansi);
  return text;
}

bool ApplyPage(std::string_view clipboardText, std::unique_ptr<CSpellBook>& book, std::string& left,
               std::string& right) {
  BattleImport page = ParseBattlePage(ClipboardTextToPage(clipboardText));
  const bool newBook = page.book != nullptr;
  if (newBook) book = std::move(page.book);
  if (page.leftHistory) left = std::move(*page.leftHistory);
  if (page.rightHistory) right = std::move(*page.rightHistory);
  return newBook;
}

int RunAnalyze(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err, bool terminal) {
  CLI::App app("Finished spells and spells in progress of both hands.", "kr-analyze");
  std::string bookName(kBookStandard);
  std::string pagePath;
  bool json = false;
  std::string left = "B";
  std::string right = "B";
  app.add_option("--book", bookName, "Built-in spell book: " + BuiltInBookList())
      ->capture_default_str();
  const CLI::Option* pageOption =
      app.add_option("--page", pagePath,
                     "Battle page to read ('-' for standard input); its spell book and "
                     "histories replace the others");
  app.add_flag("--json", json, "Print one JSON object");
  app.add_option("LEFT", left, "Gesture history of the left hand")->capture_default_str();
  app.add_option("RIGHT", right, "Gesture history of the right hand")->capture_default_str();

  Arguments split = SplitArguments(args);
  std::reverse(split.options.begin(), split.options.end());  // CLI11 takes them last first
  try {
    app.parse(split.options);
  } catch (const CLI::ParseError& e) {
    return app.exit(e, out, err) == 0 ? 0 : 2;
  }
  if (split.histories.size() > 2) {
    err << "kr-analyze: at most two histories, LEFT and RIGHT; try --help\n";
    return 2;
  }
  if (split.histories.size() > 0) left = split.histories[0];
  if (split.histories.size() > 1) right = split.histories[1];

  std::unique_ptr<CSpellBook> book = BuiltInBookNamed(bookName);
  if (!book) {
    err << "kr-analyze: unknown spell book \"" << bookName << "\"; the books are "
        << BuiltInBookList() << "\n";
    return 2;
  }

  // A pasted book is news to the reader: the report lists it.
  bool customBook = false;
  if (pageOption->count() > 0) {
    std::string page;
    std::string error;
    if (!ReadPage(pagePath, in, page, error)) {
      err << "kr-analyze: cannot read page '" << (pagePath == "-" ? "standard input" : pagePath)
          << "': " << error << "\n";
      return 1;
    }
    customBook = ApplyPage(page, book, left, right);
  }

  if (json)
    out << AnalysisJson(*book, left, right)
               .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
        << "\n";
  else
    out << AnalysisText(*book, left, right, terminal, customBook);
  return 0;
}

}  // namespace kr::cli
