#include "analyze.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <istream>
#include <new>
#include <ostream>
#include <utility>

#include "kr/battle_import.h"
#include "kr/builtin_books.h"
#include "kr/characters.h"
#include "kr/gestures.h"
#include "kr/matching.h"
#include "kr/page_reader.h"
#include "kr/version.h"
#include "platform.h"

namespace kr::cli {
namespace {

constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kBoldRed = "\x1b[1;31m";
constexpr std::string_view kReset = "\x1b[0m";

nlohmann::ordered_json EntriesJson(const CSpellBook& book, const CSpellMatchList& list) {
  auto entries = nlohmann::ordered_json::array();
  MatchLine line;
  for (const SpellMatch& match : list.spells) {
    const CSpell& spell = book.spells()[match.spell];
    line.Render(spell, match.matched, list.history, list.otherHistory);
    nlohmann::ordered_json entry;
    entry["matched"] = match.matched;
    entry["gestures"] = spell.gestures;
    entry["name"] = spell.name;
    entry["line"] = line.Text();
    entry["style"] = line.StyleMask();
    entries.push_back(std::move(entry));
  }
  return entries;
}

nlohmann::ordered_json HandJson(const CSpellBook& book, std::string_view label,
                                std::string_view raw, const HandAnalysis& hand) {
  nlohmann::ordered_json json;
  json["history"] = raw;
  json["illegal"] = CountIllegalGestures(raw);
  json["status"] = StatusLine(label, raw);
  if (hand.cut) {
    json["cut"] = true;
    json["analysed"] = kHistoryLimit;
  }
  json["finished"] = EntriesJson(book, hand.finished);
  json["next"] = EntriesJson(book, hand.next);
  return json;
}

void AppendList(std::string& text, std::string_view heading, const CSpellBook& book,
                const CSpellMatchList& list, bool ansi) {
  text.append(heading).append(":\n");
  if (list.spells.empty()) text.append("  (none)\n");
  MatchLine line;
  for (const SpellMatch& match : list.spells) {
    line.Render(book.spells()[match.spell], match.matched, list.history, list.otherHistory);
    text.append("  ").append(ansi ? AnsiLine(line) : ShowControls(line.Text()));
  }
}

void AppendHand(std::string& text, std::string_view label, std::string_view raw,
                const CSpellBook& book, const HandAnalysis& hand, bool ansi) {
  text.append("\n").append(StatusLine(label, raw)).append("\n");
  text.append("History: ").append(ShowControls(raw)).append("\n");
  if (hand.cut)
    text.append("Analysed: its last ")
        .append(std::to_string(kHistoryLimit))
        .append(" characters\n");
  AppendList(text, "Finished Spells", book, hand.finished, ansi);
  AppendList(text, "Next Spells", book, hand.next, ansi);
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

std::string ShowControls(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += text[pos++];
      continue;
    }
    const Utf8Character c = NextCharacter(text, pos);
    const bool c0 = c.valid && (c.codePoint < 0x20 || c.codePoint == 0x7F) && c.codePoint != '\n';
    const bool c1 = c.valid && c.codePoint >= 0x80 && c.codePoint <= 0x9F;
    const bool strayC1 = !c.valid && byte >= 0x80 && byte <= 0x9F;
    if (c0 || strayC1)
      shown.append("\\x").append(1, kHex[byte >> 4]).append(1, kHex[byte & 15]);
    else if (c1)
      shown.append("\\u00").append(1, kHex[c.codePoint >> 4]).append(1, kHex[c.codePoint & 15]);
    else
      shown.append(text.substr(pos, c.length));
    pos += c.length;
  }
  return shown;
}

std::string AnsiLine(const MatchLine& line) {
  std::string text;
  for (const StyledRun& run : line.Runs()) {
    if (run.style == RunStyle::Plain) {
      text += ShowControls(run.text);
      continue;
    }
    text.append(run.style == RunStyle::Made ? kBold : kBoldRed)
        .append(ShowControls(run.text))
        .append(kReset);
  }
  return text;
}

nlohmann::ordered_json AnalysisJson(const CSpellBook& book, std::string_view left,
                                    std::string_view right) {
  const HistoryAnalysis analysis = AnalyzeHistories(book, left, right, true);
  nlohmann::ordered_json json;
  json["book"] = book.name;
  auto spells = nlohmann::ordered_json::array();
  for (const CSpell& spell : book.spells())
    spells.push_back({{"gestures", spell.gestures}, {"name", spell.name}});
  json["spells"] = std::move(spells);
  json["consistent"] = HistoriesConsistent(left, right);
  json["left"] = HandJson(book, kLeftHand, left, analysis.left);
  json["right"] = HandJson(book, kRightHand, right, analysis.right);
  return json;
}

std::string AnalysisText(const CSpellBook& book, std::string_view left, std::string_view right,
                         bool ansi, bool listBook) {
  const HistoryAnalysis analysis = AnalyzeHistories(book, left, right, true);
  std::string text = "Spell book: " + ShowControls(book.name) + "\n";
  if (listBook)
    for (const CSpell& spell : book.spells())
      text.append("  ")
          .append(ShowControls(spell.gestures))
          .append(kNameSeparator)
          .append(ShowControls(spell.name))
          .append("\n");
  text +=
      HistoriesConsistent(left, right) ? "Histories: consistent\n" : "Histories: inconsistent\n";
  AppendHand(text, kLeftHand, left, book, analysis.left, ansi);
  AppendHand(text, kRightHand, right, book, analysis.right, ansi);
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

bool UseColour(bool terminal, const char* noColor, const char* term) {
  if (noColor != nullptr && *noColor != '\0') return false;
  if (term != nullptr && std::string_view(term) == "dumb") return false;
  return terminal;
}

namespace {

// Everything but the last checks: the output's arrival and memory.
int Analyze(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err, bool colour) {
  CLI::App app("Finished spells and spells in progress of both hands.", "kr-analyze");
  std::string bookName(kBookStandard);
  std::string pagePath;
  bool json = false;
  std::string left = "B";
  std::string right = "B";
  app.add_option("--book", bookName, "Built-in spell book: " + BuiltInBookList())
      ->capture_default_str();
  const CLI::Option* pageOption = app.add_option(
      "--page", pagePath,
      "Battle page to read ('-' for standard input), at most " + ByteSizeText(kMaxPageBytes) +
          "; its spell book and histories replace the others");
  app.add_flag("--json", json, "Print one JSON object");
  app.set_version_flag("--version", std::string("kr-analyze ") + KR_VERSION);
  app.add_option("LEFT", left, "Gesture history of the left hand")->capture_default_str();
  app.add_option("RIGHT", right, "Gesture history of the right hand")->capture_default_str();
  app.footer("Exit status: 0 done, 1 unreadable page or failed output, 2 usage error.");

  Arguments split = SplitArguments(args);
  std::reverse(split.options.begin(), split.options.end());  // CLI11 takes them last first
  try {
    app.parse(split.options);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return 0;
  } catch (const CLI::CallForVersion& e) {
    out << e.what() << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    err << "kr-analyze: " << e.what() << "; try --help\n";
    return 2;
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
    std::string error;
    const std::optional<std::string> page = pagePath == "-"
                                                ? ReadPage(in, kMaxPageBytes, error)
                                                : ReadPageFile(pagePath, kMaxPageBytes, error);
    if (!page) {
      err << "kr-analyze: cannot read page '" << (pagePath == "-" ? "standard input" : pagePath)
          << "': " << error << "\n";
      return 1;
    }
    customBook = ApplyPage(*page, book, left, right);
  }

  if (json)
    out << AnalysisJson(*book, left, right)
               .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
        << "\n";
  else
    out << AnalysisText(*book, left, right, colour, customBook);
  return 0;
}

}  // namespace

int RunAnalyze(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err, bool colour) {
  try {
    errno = 0;
    const int status = Analyze(args, in, out, err, colour);
    // Output that never arrived is no success.
    if (!out.flush()) {
      const int error = errno;
      err << "kr-analyze: cannot write the output";
      if (error != 0) err << ": " << ErrorText(error);
      err << "\n";
      return 1;
    }
    return status;
  } catch (const std::bad_alloc&) {
    err << "kr-analyze: out of memory\n";
    return 1;
  }
}

}  // namespace kr::cli
