// The page's one door into the core and the page parser: every call into core/ and import/
// is in this file. Its caller (web/site/session.js, on the page's thread and in its worker)
// writes the input as UTF-8 into the buffer that kr_input gives, calls one function, and reads
// the reply, JSON text (but for a book's bytes, which one session hands to another), from
// kr_output.
//
// Each module instance holds one session: the current book, and the last analysis of the
// panel's hands and of each other wizard's, whose lines the page fetches as a list is
// scrolled.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kr/battle_import.h"
#include "kr/builtin_books.h"
#include "kr/characters.h"
#include "kr/gestures.h"
#include "kr/html_text.h"
#include "kr/json_string.h"
#include "kr/matching.h"
#include "kr/page_reader.h"
#include "kr/page_summary.h"
#include "kr/rendering.h"
#include "kr/spell.h"
#include "kr/version.h"

// Tells the module's onProgress, where the page has set one, that a step of a long task is
// done: a worker that calls it is still at work.
EM_JS(void, ReportProgress, (), {
  if (Module["onProgress"]) Module["onProgress"]();
});

namespace {

// A line is shown cut after this many characters, with an ellipsis: a page may name a spell
// with megabytes, which no one reads and which the browser would lay out on every key.
constexpr std::size_t kMaxShownCharacters = 1000;
constexpr std::string_view kEllipsis = "\u2026";

enum class Style : int { Plain = 0, Made = 1, Guessed = 2 };

// One shown line: runs of one style each, without the closing line break.
using Line = std::vector<std::pair<std::string, Style>>;

// The lists of an analysis, in the page's order; the book's; then each other wizard's four,
// in the same order, from kOtherLists on.
enum ListId : int { kLeftFinished, kRightFinished, kLeftNext, kRightNext, kBook, kOtherLists };
constexpr int kHandLists = 4;

// How the text of a battle page came (kr_apply_page).
enum PageKind : int { kCopiedText = 0, kSavedPage = 1, kHtml = 2 };

// What the analyses and the lists need of the book, found once: its runs of spells with the
// same gestures, which an analysis matches once for all their spells, and for the lists to
// find their widest lines without rendering any, the characters of each spell's text in the
// book's order. A list holds a run whole, one spell after the other, or none of it.
struct BookTexts {
  kr::SpellRuns runs;
  std::vector<std::uint32_t> characters;
  std::size_t longest = 0;  // the most characters
  // From each spell on to the end of its run: where the run ends, and its first spell with
  // the most characters.
  std::vector<std::uint32_t> runEnd;
  std::vector<std::uint32_t> runWidest;

  explicit BookTexts(const kr::CSpellBook& book) : runs(kr::FindSpellRuns(book)) {
    const kr::CSpellBook::Spells spells = book.spells();
    // A book holds at most 4 GiB of text, so a spell's count and the book's indices fit.
    const auto n = static_cast<std::uint32_t>(spells.size());
    characters.resize(n);
    runEnd.resize(n);
    runWidest.resize(n);
    std::uint32_t begin = 0;
    for (const std::uint32_t end : runs.ends) {
      for (std::uint32_t i = begin; i < end; ++i) runEnd[i] = end;
      begin = end;
    }
    for (std::uint32_t i = n; i-- > 0;) {
      characters[i] = static_cast<std::uint32_t>(kr::CountCharacters(spells[i].text()));
      longest = std::max<std::size_t>(longest, characters[i]);
      const bool runGoesOn = i + 1 < runEnd[i];
      runWidest[i] =
          runGoesOn && characters[runWidest[i + 1]] > characters[i] ? runWidest[i + 1] : i;
    }
  }
};

struct Session {
  // The book is only ever replaced through SetBook, which keeps `texts` its own.
  std::unique_ptr<kr::CSpellBook> book;
  BookTexts texts;
  kr::HistoryAnalysis analysis;             // refers to the book's spells
  std::vector<kr::HistoryAnalysis> others;  // each other wizard's, likewise
  std::string input;
  std::string output;

  Session() : Session(kr::CreateBuiltInBook(kr::BuiltInBook::Standard)) {}

  void SetBook(std::unique_ptr<kr::CSpellBook> newBook) {
    analysis = {};
    others.clear();
    // The old book's texts go before the new ones are made.
    texts = BookTexts(kr::CSpellBook());
    book = std::move(newBook);
    texts = BookTexts(*book);
  }

 private:
  explicit Session(std::unique_ptr<kr::CSpellBook> first) : book(std::move(first)), texts(*book) {}
};

Session& TheSession() {
  static Session session;
  return session;
}

// ---- JSON ----

// A JSON string of UTF-8 text, always valid UTF-8.
void AppendString(std::string& out, std::string_view text) { kr::AppendJsonString(text, out); }

void AppendNumber(std::string& out, std::int64_t value) { out += std::to_string(value); }

// ---- Text ----

// `text`, or its first characters and an ellipsis when it is longer than shown.
std::string Shown(std::string_view text) {
  const std::string_view head = kr::FirstCharacters(text, kMaxShownCharacters);
  std::string shown(head);
  if (head.size() < text.size()) shown += kEllipsis;
  return shown;
}

Style StyleOf(kr::RunStyle style) {
  switch (style) {
    case kr::RunStyle::Made:
      return Style::Made;
    case kr::RunStyle::Guessed:
      return Style::Guessed;
    case kr::RunStyle::Plain:
      break;
  }
  return Style::Plain;
}

// The core's runs as shown: neighbours of one style merged, so that the bytes of a character
// stay together, and the text cut after kMaxShownCharacters.
Line ShownLine(const kr::MatchLine& rendered) {
  Line line;
  for (const kr::StyledRun& run : rendered.Runs()) {
    const Style style = StyleOf(run.style);
    if (line.empty() || line.back().second != style)
      line.emplace_back(run.text, style);
    else
      line.back().first += run.text;
  }
  if (!line.empty() && line.back().first.ends_with('\n')) line.back().first.pop_back();
  std::size_t budget = kMaxShownCharacters;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const std::size_t characters = kr::CountCharacters(line[i].first);
    if (characters <= budget) {
      budget -= characters;
      continue;
    }
    line[i].first = std::string(kr::FirstCharacters(line[i].first, budget));
    line.resize(i + 1);
    line.emplace_back(std::string(kEllipsis), Style::Plain);
    break;
  }
  return line;
}

Line BookLine(kr::SpellView spell) { return {{Shown(spell.text()), Style::Plain}}; }

void AppendLine(std::string& out, const Line& line) {
  out += '[';
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (i > 0) out += ',';
    out += '[';
    AppendString(out, line[i].first);
    out += ',';
    AppendNumber(out, static_cast<int>(line[i].second));
    out += ']';
  }
  out += ']';
}

// ---- Lists ----

// The matches of list `list` of an analysis, or null where there is no such list.
const kr::CSpellMatchList* Matches(const Session& session, int list) {
  const kr::HistoryAnalysis* analysis = nullptr;
  int kind = list;
  if (list >= kLeftFinished && list < kBook) {
    analysis = &session.analysis;
  } else if (list >= kOtherLists) {
    const auto wizard = static_cast<std::size_t>((list - kOtherLists) / kHandLists);
    if (wizard < session.others.size()) analysis = &session.others[wizard];
    kind = (list - kOtherLists) % kHandLists;
  }
  if (!analysis) return nullptr;
  const kr::HandAnalysis& hand =
      kind == kLeftFinished || kind == kLeftNext ? analysis->left : analysis->right;
  return kind == kLeftFinished || kind == kRightFinished ? &hand.finished : &hand.next;
}

std::size_t ListSize(const Session& session, int list) {
  if (list == kBook) return session.book->count();
  const kr::CSpellMatchList* matches = Matches(session, list);
  return matches ? matches->spells.size() : 0;
}

// Line `index` of a list of ListSize's.
Line ListLine(const Session& session, int list, std::size_t index) {
  if (list == kBook) return BookLine(session.book->spells()[index]);
  const kr::CSpellMatchList& matches = *Matches(session, list);
  const kr::SpellMatch& match = matches.spells[index];
  return ShownLine(kr::MatchLine(session.book->spells()[match.spell], match.matched,
                                 matches.history, matches.otherHistory));
}

void AppendLines(std::string& out, const Session& session, int list, std::size_t first,
                 std::size_t count) {
  const std::size_t size = ListSize(session, list);
  const std::size_t end = first < size ? first + std::min(count, size - first) : first;
  out += '[';
  for (std::size_t i = first; i < end; ++i) {
    if (i > first) out += ',';
    AppendLine(out, ListLine(session, list, i));
  }
  out += ']';
}

// Characters of a line as shown: a longer one is cut to kMaxShownCharacters and an ellipsis.
std::size_t ShownCharacters(std::size_t characters) {
  return std::min(characters, kMaxShownCharacters + 1);
}

// The first of the widest lines of `list`, by characters as shown, from the spells' texts
// alone: a match line adds its count, ": " and the blank after the made gestures to the
// spell's text. (Gestures that are no ASCII may count a character more where the made ones end
// inside one; the widest line only sizes the list.) A list stands in CompareSpells order, the
// most gestures made, and so the longest counts, first: once no line further on can be wider
// than the widest so far, the search ends.
std::size_t WidestLine(const Session& session, int list) {
  const BookTexts& texts = session.texts;
  const std::uint32_t* characters = texts.characters.data();
  std::size_t widest = 0;
  std::size_t widestCharacters = 0;
  if (list == kBook) {
    const std::size_t longest = ShownCharacters(texts.longest);
    for (std::size_t i = 0; i < texts.characters.size() && widestCharacters < longest; ++i)
      if (ShownCharacters(characters[i]) > widestCharacters) {
        widest = i;
        widestCharacters = ShownCharacters(characters[i]);
      }
    return widest;
  }
  const std::vector<kr::SpellMatch>& matches = Matches(session, list)->spells;
  // The count's part, "3: " and the blank, is as long for every line with as many gestures
  // made, and no longer for fewer: it and the widest a line can be change only with it.
  std::int32_t matched = -1;
  std::size_t added = 0;
  std::size_t widestPossible = 0;
  for (std::size_t i = 0; i < matches.size();) {
    const kr::SpellMatch& match = matches[i];
    if (match.matched != matched) {
      matched = match.matched;
      added = kr::MatchLine::CountText(matched).size() + 1;
      widestPossible = ShownCharacters(texts.longest + added);
      if (widestCharacters >= widestPossible) break;
    }
    // The rest of the spell's run follows it here: its first widest line stands for it all,
    // but where lines are cut, when the first that is cut does.
    const std::uint32_t spell = match.spell;
    std::size_t run = texts.runEnd[spell] - spell;
    std::uint32_t line = texts.runWidest[spell];
    if (i + run > matches.size() || matches[i + run - 1].spell != spell + run - 1) {
      run = 1;
      line = spell;
    } else if (ShownCharacters(characters[line] + added) > kMaxShownCharacters) {
      line = spell;
      while (ShownCharacters(characters[line] + added) <= kMaxShownCharacters) ++line;
    }
    const std::size_t lineCharacters = ShownCharacters(characters[line] + added);
    if (lineCharacters > widestCharacters) {
      widest = i + (line - spell);
      widestCharacters = lineCharacters;
      if (widestCharacters >= widestPossible) break;
    }
    i += run;
  }
  return widest;
}

// {"count":…,"widestLine":…,"lines":[the first `firstLines` lines]}; the widest line lets the
// page size the list's width without laying out every line, and is found without rendering
// any other.
void AppendList(std::string& out, const Session& session, int list, std::size_t firstLines) {
  const std::size_t size = ListSize(session, list);
  out += "{\"count\":";
  AppendNumber(out, static_cast<std::int64_t>(size));
  out += ",\"widestLine\":";
  AppendLine(out, size > 0 ? ListLine(session, list, WidestLine(session, list)) : Line{});
  out += ",\"lines\":";
  AppendLines(out, session, list, 0, firstLines);
  out += '}';
}

// The four lists of an analysis, its first list being `first` (kLeftFinished, or an other
// wizard's): the finished ones with their first `finishedLines` lines, the others with their
// first `nextLines`.
void AppendHandLists(std::string& out, const Session& session, int first, std::size_t finishedLines,
                     std::size_t nextLines) {
  out += '[';
  for (int kind = kLeftFinished; kind <= kRightNext; ++kind) {
    if (kind > kLeftFinished) out += ',';
    const bool finished = kind == kLeftFinished || kind == kRightFinished;
    AppendList(out, session, first + kind, finished ? finishedLines : nextLines);
  }
  out += ']';
}

void AppendBook(std::string& out, const Session& session, std::size_t firstLines) {
  out += "{\"name\":";
  AppendString(out, Shown(session.book->name()));
  out += ",\"spells\":";
  AppendList(out, session, kBook, firstLines);
  out += '}';
}

void AppendHand(std::string& out, std::string_view history, bool wasCut) {
  out += "{\"characters\":";
  AppendNumber(out, static_cast<std::int64_t>(kr::CountCharacters(history)));
  out += ",\"illegal\":";
  AppendNumber(out, static_cast<std::int64_t>(kr::CountIllegalGestures(history)));
  // The history as analysed, when it is not the one the page sent.
  out += ",\"cut\":";
  if (wasCut)
    AppendString(out, history);
  else
    out += "null";
  out += '}';
}

void AppendOptionalHistory(std::string& out, const std::optional<std::string>& history) {
  if (history)
    AppendString(out, kr::AnalysedPart(*history));
  else
    out += "null";
}

// ---- What an import took ----

// The page's text of each part of the notice after an import, as web/i18n/window.json names
// the window's.
std::string_view PartText(kr::PageText text) {
  switch (text) {
    case kr::PageText::NoBook:
      return "importNoBook";
    case kr::PageText::EmptyBook:
      return "importEmptyBook";
    case kr::PageText::Book:
      return "importBook";
    case kr::PageText::Histories:
      return "importHistories";
    case kr::PageText::LeftHistory:
      return "importLeftHistory";
    case kr::PageText::RightHistory:
      return "importRightHistory";
    case kr::PageText::NoHistory:
      return "importNoHistory";
    case kr::PageText::OtherWizards:
      return "importOthers";
  }
  return {};
}

// {"game":the game's number or null,"parts":[{"text":…,"count":…,"left":…,"right":…}]}: what
// the notice names of an import of `page`, whose book, if any, is `book`.
void AppendImported(std::string& out, const kr::CSpellBook* book, const kr::BattleImport& page) {
  out += "{\"game\":";
  const std::optional<std::string_view> game =
      book ? kr::GameNumber(book->name(), kMaxShownCharacters) : std::nullopt;
  if (game)
    AppendString(out, *game);
  else
    out += "null";
  out += ",\"parts\":[";
  for (const kr::PagePart& part :
       kr::PageParts(book, page.leftHistory, page.rightHistory, page.others.size())) {
    if (out.back() != '[') out += ',';
    out += "{\"text\":";
    AppendString(out, PartText(part.text));
    for (const auto& [name, value] : {std::pair{",\"count\":", part.count},
                                      {",\"left\":", part.left},
                                      {",\"right\":", part.right}}) {
      out += name;
      AppendNumber(out, static_cast<std::int64_t>(value));
    }
    out += '}';
  }
  out += "]}";
}

// ---- A book handed from one session to another ----

// A book as bytes: its name, its number of spells, then each spell's gesture length and text
// length and its text; numbers as 4 bytes, little end first. The spells stand in the book's
// order, so that the book they make is not sorted again.
void AppendNumber32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void AppendBookData(std::string& out, const kr::CSpellBook& book) {
  // A book holds at most 4 GiB of text, so every length fits.
  AppendNumber32(out, static_cast<std::uint32_t>(book.name().size()));
  out += book.name();
  AppendNumber32(out, static_cast<std::uint32_t>(book.count()));
  for (const kr::SpellView spell : book.spells()) {
    AppendNumber32(out, static_cast<std::uint32_t>(spell.gestures().size()));
    AppendNumber32(out, static_cast<std::uint32_t>(spell.text().size()));
    out += spell.text();
  }
}

// Reads what AppendBookData wrote, from the front of `data`.
class BookDataReader {
 public:
  explicit BookDataReader(std::string_view data) : data_(data) {}

  std::optional<std::uint32_t> Number() {
    if (data_.size() < 4) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(data_[i]);
    data_.remove_prefix(4);
    return value;
  }

  std::optional<std::string_view> Bytes(std::uint32_t count) {
    if (data_.size() < count) return std::nullopt;
    const std::string_view bytes = data_.substr(0, count);
    data_.remove_prefix(count);
    return bytes;
  }

  bool AtEnd() const { return data_.empty(); }

 private:
  std::string_view data_;
};

// The book that AppendBookData wrote into `data`, or null where `data` is no such book.
std::unique_ptr<kr::CSpellBook> ReadBookData(std::string_view data) {
  BookDataReader reader(data);
  const std::optional<std::uint32_t> nameSize = reader.Number();
  const std::optional<std::string_view> name = nameSize ? reader.Bytes(*nameSize) : std::nullopt;
  const std::optional<std::uint32_t> count = name ? reader.Number() : std::nullopt;
  if (!count) return nullptr;
  // Each spell takes at least its two numbers: a count beyond that is no book's.
  if (*count > data.size() / 8) return nullptr;
  std::vector<kr::SpellTexts> spells;
  spells.reserve(*count);
  for (std::uint32_t i = 0; i < *count; ++i) {
    const std::optional<std::uint32_t> gestures = reader.Number();
    const std::optional<std::uint32_t> length = gestures ? reader.Number() : std::nullopt;
    const std::optional<std::string_view> text = length ? reader.Bytes(*length) : std::nullopt;
    if (!text || *gestures + kr::kNameSeparator.size() > text->size() ||
        text->substr(*gestures, kr::kNameSeparator.size()) != kr::kNameSeparator)
      return nullptr;
    spells.push_back(
        {text->substr(0, *gestures), text->substr(*gestures + kr::kNameSeparator.size())});
  }
  if (!reader.AtEnd()) return nullptr;
  return std::make_unique<kr::CSpellBook>(std::string(*name), spells.size(),
                                          [&spells](std::size_t i) { return spells[i]; });
}

// The two histories in the input, the left one's `leftSize` bytes first.
std::pair<std::string_view, std::string_view> HistoriesOfInput(const Session& session,
                                                               std::size_t leftSize) {
  const std::string_view input = session.input;
  const std::string_view left = input.substr(0, std::min(leftSize, input.size()));
  return {left, input.substr(left.size())};
}

// The text of a battle page as it came (a PageKind): copied text, a saved page (HTML, as
// LooksLikeHtml tells it, read as its copied text; else copied text) or HTML. The text is
// released once it has served.
kr::BattleImport ReadPage(std::string&& text, int kind) {
  switch (kind) {
    case kSavedPage:
      return kr::ParseSavedPage(std::move(text));
    case kHtml: {
      std::string copied = kr::HtmlToText(text);
      text = std::string();
      ReportProgress();
      return kr::ParseClipboardText(copied);
    }
    default: {
      kr::BattleImport page = kr::ParseClipboardText(text);
      text = std::string();
      return page;
    }
  }
}

}  // namespace

extern "C" {

// Room for `size` bytes of input for the next call.
EMSCRIPTEN_KEEPALIVE char* kr_input(std::size_t size) {
  Session& session = TheSession();
  session.input.resize(size);
  return session.input.data();
}

EMSCRIPTEN_KEEPALIVE const char* kr_output() { return TheSession().output.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t kr_output_size() { return TheSession().output.size(); }

// {"version":…,"shortVersion":…,"maxPageBytes":…,"maxPageSize":"256 MiB","maxBookSpells":…,
// "partSeparator":"; ","books":[the built-in books' names]}
EMSCRIPTEN_KEEPALIVE void kr_about() {
  std::string& out = TheSession().output;
  out = "{\"version\":";
  AppendString(out, KR_VERSION);
  out += ",\"shortVersion\":";
  AppendString(out, KR_VERSION_SHORT);
  out += ",\"maxPageBytes\":";
  AppendNumber(out, static_cast<std::int64_t>(kr::kMaxPageBytes));
  out += ",\"maxPageSize\":";
  AppendString(out, kr::ByteSizeText(kr::kMaxPageBytes));
  out += ",\"maxBookSpells\":";
  AppendNumber(out, static_cast<std::int64_t>(kr::kMaxBookSpells));
  out += ",\"partSeparator\":";
  AppendString(out, kr::kPagePartSeparator);
  out += ",\"books\":[";
  for (const kr::BuiltInBookInfo& info : kr::kBuiltInBooks) {
    if (out.back() != '[') out += ',';
    AppendString(out, info.name);
  }
  out += "]}";
}

// Makes built-in book `index` (in kr_about's order) current; replies with the book.
EMSCRIPTEN_KEEPALIVE void kr_select_builtin(int index, std::size_t firstLines) {
  Session& session = TheSession();
  const int count = static_cast<int>(std::size(kr::kBuiltInBooks));
  if (index < 0 || index >= count) index = 0;
  session.SetBook(kr::CreateBuiltInBook(kr::kBuiltInBooks[index].kind));
  session.output.clear();
  AppendBook(session.output, session, firstLines);
}

// Both histories, the left one's `leftSize` bytes first in the input, against the current
// book. Replies with the icon's state, each hand's status and the four lists, the finished
// ones with their first `finishedLines` lines, the others with their first `nextLines`.
EMSCRIPTEN_KEEPALIVE void kr_analyze(std::size_t leftSize, int withFinished,
                                     std::size_t finishedLines, std::size_t nextLines) {
  Session& session = TheSession();
  const auto [rawLeft, rawRight] = HistoriesOfInput(session, leftSize);
  session.analysis = kr::AnalyzeHistories(*session.book, rawLeft, rawRight, withFinished != 0,
                                          &session.texts.runs);
  // What a field keeps of a longer history, as in the window: the part analysed.
  const std::string_view left = kr::AnalysedPart(rawLeft);
  const std::string_view right = kr::AnalysedPart(rawRight);
  std::string& out = session.output;
  out = "{\"consistent\":";
  out += kr::HistoriesConsistent(left, right) ? "true" : "false";
  out += ",\"hands\":[";
  AppendHand(out, left, session.analysis.left.cut);
  out += ',';
  AppendHand(out, right, session.analysis.right.cut);
  out += "],\"lists\":";
  AppendHandLists(out, session, kLeftFinished, finishedLines, nextLines);
  out += '}';
}

// Other wizard `wizard` of `count` (the rest are forgotten): both its histories, as
// kr_analyze takes them, against the current book. Replies with its four lists, as
// kr_analyze's, whose lines kr_lines gives as lists kOtherLists + 4 * wizard on.
EMSCRIPTEN_KEEPALIVE void kr_analyze_other(std::size_t wizard, std::size_t count,
                                           std::size_t leftSize, int withFinished,
                                           std::size_t finishedLines, std::size_t nextLines) {
  Session& session = TheSession();
  count = std::min(count, kr::kMaxOtherWizards);
  session.others.resize(count);
  std::string& out = session.output;
  if (wizard >= count) {
    out = "{\"lists\":[]}";
    return;
  }
  const auto [left, right] = HistoriesOfInput(session, leftSize);
  session.others[wizard] =
      kr::AnalyzeHistories(*session.book, left, right, withFinished != 0, &session.texts.runs);
  out = "{\"lists\":";
  AppendHandLists(out, session, kOtherLists + kHandLists * static_cast<int>(wizard), finishedLines,
                  nextLines);
  out += '}';
}

// Lines `first` to `first + count` of a list of the last analysis (0 to 3, in kr_analyze's
// order), of the book (4) or of an other wizard's (from 5 on): {"lines":[…]}.
EMSCRIPTEN_KEEPALIVE void kr_lines(int list, std::size_t first, std::size_t count) {
  Session& session = TheSession();
  std::string& out = session.output;
  out = "{\"lines\":";
  AppendLines(out, session, list, first, count);
  out += '}';
}

// The battle page in the input, of PageKind `kind`, as a paste or a drop brings it: its book
// becomes current, and the reply holds the book, each history the page has (the part the
// analysis reads) or null, the other wizards after the first, each with its name (as shown)
// and both histories, and what the notice after the import names ("imported", as
// AppendImported writes it). A page whose spell list is too long changes nothing
// ({"refused":false,"tooManySpells":true}), nor one too large ({"refused":true}). The
// module's onProgress, where set, is called as each step of a large page is done.
EMSCRIPTEN_KEEPALIVE void kr_apply_page(std::size_t firstLines, int kind) {
  Session& session = TheSession();
  std::string& out = session.output;
  if (session.input.size() > kr::kMaxPageBytes) {
    out = "{\"refused\":true}";
    return;
  }
  ReportProgress();
  // The page's own memory serves the parser; it is given back before the book is listed.
  kr::BattleImport page = ReadPage(std::move(session.input), kind);
  session.input = std::string();
  ReportProgress();
  if (page.tooManySpells) {
    out = "{\"refused\":false,\"tooManySpells\":true}";
    return;
  }
  out = "{\"refused\":false,\"tooManySpells\":false,\"book\":";
  const bool hasBook = page.book != nullptr;
  if (hasBook) {
    session.SetBook(std::move(page.book));
    AppendBook(out, session, firstLines);
  } else {
    out += "null";
  }
  out += ",\"left\":";
  AppendOptionalHistory(out, page.leftHistory);
  out += ",\"right\":";
  AppendOptionalHistory(out, page.rightHistory);
  out += ",\"others\":[";
  for (const kr::OtherWizard& other : page.others) {
    if (&other != &page.others.front()) out += ',';
    out += "{\"name\":";
    AppendString(out, Shown(other.name));
    out += ",\"left\":";
    AppendString(out, kr::AnalysedPart(other.leftHistory));
    out += ",\"right\":";
    AppendString(out, kr::AnalysedPart(other.rightHistory));
    out += '}';
  }
  out += "],\"imported\":";
  AppendImported(out, hasBook ? session.book.get() : nullptr, page);
  out += '}';
}

// The current book as bytes, for kr_take_book of another session: the one reply that is no
// JSON.
EMSCRIPTEN_KEEPALIVE void kr_book_data() {
  Session& session = TheSession();
  std::string& out = session.output;
  out.clear();
  AppendBookData(out, *session.book);
}

// The book in the input, as kr_book_data of another session wrote it, becomes current;
// replies with the book, or {"book":null} where the input holds no book.
EMSCRIPTEN_KEEPALIVE void kr_take_book(std::size_t firstLines) {
  Session& session = TheSession();
  std::unique_ptr<kr::CSpellBook> book = ReadBookData(session.input);
  session.input = {};
  std::string& out = session.output;
  out = "{\"book\":";
  if (book) {
    session.SetBook(std::move(book));
    AppendBook(out, session, firstLines);
  } else {
    out += "null";
  }
  out += '}';
}

}  // extern "C"
