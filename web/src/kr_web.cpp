// The page's one door into the core and the page parser: every call into core/ and import/
// is in this file. Its caller (web/site/session.js, on the page's thread and in its worker)
// writes the input as UTF-8 into the buffer that kr_input gives, calls one function, and reads
// the reply, JSON text, from kr_output.
//
// Each module instance holds one session: the current book, and the last analysis, whose lines
// the page fetches as a list is scrolled.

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
#include "kr/json_string.h"
#include "kr/matching.h"
#include "kr/page_reader.h"
#include "kr/rendering.h"
#include "kr/spell.h"
#include "kr/version.h"

namespace {

// A line is shown cut after this many characters, with an ellipsis: a page may name a spell
// with megabytes, which no one reads and which the browser would lay out on every key.
constexpr std::size_t kMaxShownCharacters = 1000;
constexpr std::string_view kEllipsis = "\u2026";

enum class Style : int { Plain = 0, Made = 1, Guessed = 2 };

// One shown line: runs of one style each, without the closing line break.
using Line = std::vector<std::pair<std::string, Style>>;

// The lists of an analysis, in the page's order.
enum ListId : int { kLeftFinished, kRightFinished, kLeftNext, kRightNext, kBook, kListCount };

struct Session {
  std::unique_ptr<kr::CSpellBook> book = kr::CreateBuiltInBook(kr::BuiltInBook::Standard);
  kr::HistoryAnalysis analysis;  // refers to the book's spells
  std::string input;
  std::string output;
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

// The first `count` characters of `text`.
std::string_view FirstCharacters(std::string_view text, std::size_t count) {
  std::size_t pos = 0;
  for (; count > 0 && pos < text.size(); --count) pos += kr::NextCharacter(text, pos).length;
  return text.substr(0, pos);
}

// `text`, or its first characters and an ellipsis when it is longer than shown.
std::string Shown(std::string_view text) {
  const std::string_view head = FirstCharacters(text, kMaxShownCharacters);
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
    line[i].first = std::string(FirstCharacters(line[i].first, budget));
    line.resize(i + 1);
    line.emplace_back(std::string(kEllipsis), Style::Plain);
    break;
  }
  return line;
}

Line BookLine(kr::SpellView spell) { return {{Shown(spell.text()), Style::Plain}}; }

std::size_t LineCharacters(const Line& line) {
  std::size_t characters = 0;
  for (const auto& run : line) characters += kr::CountCharacters(run.first);
  return characters;
}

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

const kr::CSpellMatchList& Matches(const Session& session, int list) {
  const kr::HandAnalysis& hand =
      list == kLeftFinished || list == kLeftNext ? session.analysis.left : session.analysis.right;
  return list == kLeftFinished || list == kRightFinished ? hand.finished : hand.next;
}

std::size_t ListSize(const Session& session, int list) {
  return list == kBook ? session.book->count() : Matches(session, list).spells.size();
}

Line ListLine(const Session& session, int list, std::size_t index) {
  if (list == kBook) return BookLine(session.book->spells()[index]);
  const kr::CSpellMatchList& matches = Matches(session, list);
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

// {"count":…,"widestLine":…,"lines":[the first `firstLines` lines]}; the widest line, by
// characters, lets the page size the list's width without laying out every line.
void AppendList(std::string& out, const Session& session, int list, std::size_t firstLines) {
  const std::size_t size = ListSize(session, list);
  Line widest;
  std::size_t widestCharacters = 0;
  for (std::size_t i = 0; i < size; ++i) {
    Line line = ListLine(session, list, i);
    const std::size_t characters = LineCharacters(line);
    if (i == 0 || characters > widestCharacters) {
      widest = std::move(line);
      widestCharacters = characters;
    }
  }
  out += "{\"count\":";
  AppendNumber(out, static_cast<std::int64_t>(size));
  out += ",\"widestLine\":";
  AppendLine(out, widest);
  out += ",\"lines\":";
  AppendLines(out, session, list, 0, firstLines);
  out += '}';
}

void AppendBook(std::string& out, const Session& session, std::size_t firstLines) {
  out += "{\"name\":";
  AppendString(out, Shown(session.book->name()));
  out += ",\"spells\":";
  AppendList(out, session, kBook, firstLines);
  out += '}';
}

void AppendHand(std::string& out, std::string_view label, std::string_view history, bool wasCut) {
  out += "{\"status\":";
  AppendString(out, kr::StatusLine(label, history));
  out += ",\"characters\":";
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

// {"version":…,"maxPageBytes":…,"books":[the built-in books' names]}
EMSCRIPTEN_KEEPALIVE void kr_about() {
  std::string& out = TheSession().output;
  out = "{\"version\":";
  AppendString(out, KR_VERSION);
  out += ",\"maxPageBytes\":";
  AppendNumber(out, static_cast<std::int64_t>(kr::kMaxPageBytes));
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
  session.analysis = {};
  session.book = kr::CreateBuiltInBook(kr::kBuiltInBooks[index].kind);
  session.output.clear();
  AppendBook(session.output, session, firstLines);
}

// Both histories, the left one's `leftSize` bytes first in the input, against the current
// book. Replies with the icon's state, each hand's status and the four lists.
EMSCRIPTEN_KEEPALIVE void kr_analyze(std::size_t leftSize, int withFinished,
                                     std::size_t firstLines) {
  Session& session = TheSession();
  const std::string_view input = session.input;
  const std::string_view rawLeft = input.substr(0, std::min(leftSize, input.size()));
  const std::string_view rawRight = input.substr(rawLeft.size());
  session.analysis = kr::AnalyzeHistories(*session.book, rawLeft, rawRight, withFinished != 0);
  // What a field keeps of a longer history, as in the window: the part analysed.
  const std::string_view left = kr::AnalysedPart(rawLeft);
  const std::string_view right = kr::AnalysedPart(rawRight);
  std::string& out = session.output;
  out = "{\"consistent\":";
  out += kr::HistoriesConsistent(left, right) ? "true" : "false";
  out += ",\"hands\":[";
  AppendHand(out, kr::kLeftHand, left, session.analysis.left.cut);
  out += ',';
  AppendHand(out, kr::kRightHand, right, session.analysis.right.cut);
  out += "],\"lists\":[";
  for (int list = kLeftFinished; list <= kRightNext; ++list) {
    if (list > kLeftFinished) out += ',';
    AppendList(out, session, list, firstLines);
  }
  out += "]}";
}

// Lines `first` to `first + count` of a list of the last analysis (0 to 3, in kr_analyze's
// order) or of the book (4): {"lines":[…]}.
EMSCRIPTEN_KEEPALIVE void kr_lines(int list, std::size_t first, std::size_t count) {
  Session& session = TheSession();
  std::string& out = session.output;
  out = "{\"lines\":";
  if (list >= kLeftFinished && list < kListCount)
    AppendLines(out, session, list, first, count);
  else
    out += "[]";
  out += '}';
}

// The battle page in the input, as a paste brings it: its book becomes current, and the
// reply holds the book and each history the page has (the part the analysis reads), or null.
EMSCRIPTEN_KEEPALIVE void kr_apply_page(std::size_t firstLines) {
  Session& session = TheSession();
  std::string& out = session.output;
  if (session.input.size() > kr::kMaxPageBytes) {
    out = "{\"refused\":true}";
    return;
  }
  // The page's own memory serves the parser; it is given back before the book is listed.
  kr::BattleImport page = kr::ParseBattlePage(kr::ClipboardTextToPage(std::move(session.input)));
  session.input = {};
  out = "{\"refused\":false,\"book\":";
  if (page.book) {
    session.analysis = {};
    session.book = std::move(page.book);
    AppendBook(out, session, firstLines);
  } else {
    out += "null";
  }
  out += ",\"left\":";
  AppendOptionalHistory(out, page.leftHistory);
  out += ",\"right\":";
  AppendOptionalHistory(out, page.rightHistory);
  out += '}';
}

}  // extern "C"
