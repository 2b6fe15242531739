#include "analyze.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "example_book.h"
#include "kr/builtin_books.h"
#include "kr/version.h"

namespace kr::cli {
namespace {

using nlohmann::json;

// A book of one spell, small enough to spell out every output in full.
CSpellBook TinyBook() {
  CSpellBook book;
  book.name = "Tiny";
  book.AddSpell(CSpell("P", "Shield"));
  return book;
}

// "..." + the styles of the gestures made + "." for the rest of the line.
std::string Style(const std::string& line, const std::string& made) {
  return "..." + made + std::string(line.size() - 3 - made.size(), '.');
}

TEST(AnalysisJson, WholeObjectInKeyOrder) {
  const std::string expected =
      R"({"book":"Tiny","spells":[{"gestures":"P","name":"Shield"}],"consistent":true,)"
      R"("left":{"history":"P","illegal":0,"status":"Left Hand: 1 gesture",)"
      R"("finished":[{"matched":1,"gestures":"P","name":"Shield","line":"1: P  - Shield\n",)"
      R"("style":"...b..........."}],"next":[]},)"
      R"("right":{"history":"B","illegal":0,"status":"Right Hand: 1 gesture",)"
      R"("finished":[],"next":[]}})";
  EXPECT_EQ(AnalysisJson(TinyBook(), "P", "B").dump(), expected);
}

TEST(AnalysisJson, HandFieldsOfRawHistories) {
  const json got = json::parse(AnalysisJson(TinyBook(), "f p.x", "PP").dump());
  EXPECT_FALSE(got["consistent"]);
  EXPECT_EQ(got["left"]["history"], "f p.x");
  EXPECT_EQ(got["left"]["illegal"], 2);
  EXPECT_EQ(got["left"]["status"], "Left Hand: 5 gestures, 2 illegal");
  EXPECT_EQ(got["right"]["status"], "Right Hand: 2 gestures");
}

TEST(AnalysisJson, ListsOfBothHandsWithStyles) {
  const CSpellBook book = testing::MakeExampleBook();
  const struct {
    const char* left;
    const char* right;
    const char* hand;                               // "left" or "right"
    const char* list;                               // "finished" or "next"
    std::vector<std::vector<std::string>> entries;  // gestures, line, styles of the made part
  } cases[] = {
      {"CW", "?W", "left", "finished", {{"cw", "2: cw  - Magic Mirror\n", "gb"}}},
      {"SWFP",
       "SSD",
       "left",
       "finished",
       {{"WFP", "3: WFP  - Cause Light Wounds\n", "bbb"}, {"P", "1: P  - Shield\n", "b"}}},
      {"SWFP",
       "SSD",
       "left",
       "next",
       {{"WFPSFW", "3: WFP SFW - Summon Giant\n", "bbb"},
        {"PPws", "1: P Pws - Invisibility\n", "b"}}},
      {"FS?D", "WW", "left", "next", {{"FSSDD", "4: FSSD D - Fireball\n", "bbgb"}}},
      // The right hand is matched with the hands swapped.
      {"WW", "FS?D", "right", "next", {{"FSSDD", "4: FSSD D - Fireball\n", "bbgb"}}},
      {"WW", "FS?D", "right", "finished", {{"SD", "2: SD  - Magic Missile\n", "gb"}}},
      {"SSD",
       "SWFP",
       "right",
       "finished",
       {{"WFP", "3: WFP  - Cause Light Wounds\n", "bbb"}, {"P", "1: P  - Shield\n", "b"}}},
      {"?", "S", "left", "finished", {{"P", "1: P  - Shield\n", "g"}}},
      {"CW", "SW", "left", "finished", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.left) + " / " + c.right + ": " + c.hand + " " + c.list);
    const json got = json::parse(AnalysisJson(book, c.left, c.right).dump());
    const json& entries = got[c.hand][c.list];
    ASSERT_EQ(entries.size(), c.entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const std::string& line = c.entries[i][1];
      const std::string& made = c.entries[i][2];
      EXPECT_EQ(entries[i]["matched"], made.size());
      EXPECT_EQ(entries[i]["gestures"], c.entries[i][0]);
      EXPECT_EQ(entries[i]["line"], line);
      EXPECT_EQ(entries[i]["style"], Style(line, made));
    }
  }
}

TEST(AnalysisJson, BookSpellsInBookOrder) {
  const json got = json::parse(AnalysisJson(testing::MakeExampleBook(), "B", "B").dump());
  EXPECT_EQ(got["book"], "Example");
  const std::vector<std::string> gestures = {"cw",   "FFF", "FSSDD", "P",
                                             "PPws", "SD",  "WFP",   "WFPSFW"};
  ASSERT_EQ(got["spells"].size(), gestures.size());
  for (std::size_t i = 0; i < gestures.size(); ++i)
    EXPECT_EQ(got["spells"][i]["gestures"], gestures[i]);
  EXPECT_EQ(got["spells"][1]["name"], "Paralysis (C->F, S->D, W->P)");
}

TEST(AnalysisText, TinyBookInFull) {
  EXPECT_EQ(AnalysisText(TinyBook(), "P", "B", false),
            "Spell book: Tiny\n"
            "Histories: consistent\n"
            "\n"
            "Left Hand: 1 gesture\n"
            "History: P\n"
            "Finished Spells:\n"
            "  1: P  - Shield\n"
            "Next Spells:\n"
            "  (none)\n"
            "\n"
            "Right Hand: 1 gesture\n"
            "History: B\n"
            "Finished Spells:\n"
            "  (none)\n"
            "Next Spells:\n"
            "  (none)\n");
}

TEST(AnalysisText, TerminalStylesOnlyWhenAsked) {
  const CSpellBook book = testing::MakeExampleBook();
  const std::string plain = AnalysisText(book, "CW", "?W", false);
  EXPECT_EQ(plain.find('\x1b'), std::string::npos);
  EXPECT_NE(plain.find("  2: cw  - Magic Mirror\n"), std::string::npos);
  EXPECT_NE(plain.find("Histories: consistent\n"), std::string::npos);

  const std::string styled = AnalysisText(book, "CW", "?W", true);
  EXPECT_NE(styled.find("  2: \x1b[1;31mc\x1b[0m\x1b[1mw\x1b[0m  - Magic Mirror\n"),
            std::string::npos);
  EXPECT_NE(styled.find("  1: \x1b[1mW\x1b[0m FP - Cause Light Wounds\n"), std::string::npos);
}

// A history longer than the analysis reads is reported as cut, with the characters read; one
// that fits says nothing of it.
TEST(AnalysisReports, CutHistory) {
  CSpellBook book;
  book.name = "Long";
  book.AddSpell(CSpell(std::string(5000, 'F'), "Very long"));
  const std::string left(6000, 'F');
  const json got = json::parse(AnalysisJson(book, left, "FF").dump());
  EXPECT_EQ(got["left"]["cut"], true);
  EXPECT_EQ(got["left"]["analysed"], 4096);
  EXPECT_TRUE(got["left"]["finished"].empty());
  ASSERT_EQ(got["left"]["next"].size(), 1u);
  EXPECT_EQ(got["left"]["next"][0]["matched"], 4096);
  EXPECT_FALSE(got["right"].contains("cut"));
  EXPECT_FALSE(got["right"].contains("analysed"));

  const std::string text = AnalysisText(book, left, "FF", false);
  EXPECT_NE(text.find("History: " + left + "\nAnalysed: its last 4096 characters\nFinished"),
            std::string::npos);
  EXPECT_EQ(text.find("Analysed:"), text.rfind("Analysed:"));  // the right hand's is whole
}

// The duel 812 page, the way the game and the clipboard hand it over.
constexpr const char* kDuel812 =
    "Duel 812, turn 7\r\nSpellbook for Game 812:\r\n\r\ncDPW: Dispel Magic\r\n"
    "SD Magic Missile\r\nWFP  Cause Light Wounds\r\nGestures\r\nLeft: W F P S D\r\n"
    "Right: - > P ? P\r\n";

struct RunResult {
  int status;
  std::string out;
  std::string err;
};

RunResult RunWith(const std::vector<std::string>& args, const std::string& input = "",
                  bool colour = false) {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunAnalyze(args, in, out, err, colour);
  return {status, out.str(), err.str()};
}

// The "spells" array expected for a book name: a built-in book's spells, or the three of
// the duel 812 page.
json SpellsJson(std::string_view bookName) {
  json spells = json::array();
  for (const BuiltInBookInfo& info : kBuiltInBooks)
    if (info.name == bookName) {
      const auto book = CreateBuiltInBook(info.commandId);
      for (const CSpell& spell : book->spells())
        spells.push_back({{"gestures", spell.gestures}, {"name", spell.name}});
    }
  if (bookName == "Custom (#812)")
    spells = json::parse(R"([{"gestures":"cDPW","name":"Dispel Magic"},)"
                         R"({"gestures":"SD","name":"Magic Missile"},)"
                         R"({"gestures":"WFP","name":"Cause Light Wounds"}])");
  return spells;
}

// For people, a pasted book is listed under its name; a built-in one is not.
TEST(RunAnalyze, TextListsAPastedBookAndBothHistories) {
  const RunResult pasted = RunWith({"--page", "-"}, kDuel812);
  EXPECT_EQ(pasted.status, 0);
  EXPECT_EQ(pasted.out.rfind("Spell book: Custom (#812)\n"
                             "  cDPW - Dispel Magic\n"
                             "  SD - Magic Missile\n"
                             "  WFP - Cause Light Wounds\n"
                             "Histories: consistent\n",
                             0),
            0u)
      << pasted.out;
  EXPECT_NE(pasted.out.find("Left Hand: 5 gestures\nHistory: WFPSD\n"), std::string::npos);
  EXPECT_NE(pasted.out.find("Right Hand: 5 gestures\nHistory: ->P?P\n"), std::string::npos);

  const RunResult builtIn = RunWith({"WFP", "SSD"});
  EXPECT_EQ(builtIn.out.rfind("Spell book: KR Standard\nHistories: consistent\n", 0), 0u)
      << builtIn.out;
}

TEST(RunAnalyze, JsonRuns) {
  std::string bareLf = kDuel812;
  std::erase(bareLf, '\r');
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    const char* book;
    const char* left;
    const char* right;
  } cases[] = {
      {"defaults", {"--json"}, "", "KR Standard", "B", "B"},
      {"book and histories",
       {"--json", "--book", "Hexbinders", "WFP", "SSD"},
       "",
       "Hexbinders",
       "WFP",
       "SSD"},
      {"book with =", {"--book=KR Classic", "--json", "W"}, "", "KR Classic", "W", "B"},
      {"histories that look like options",
       {"->P?P", "--json", "-B"},
       "",
       "KR Standard",
       "->P?P",
       "-B"},
      {"everything after -- is a history",
       {"--json", "--", "-h", "--json"},
       "",
       "KR Standard",
       "-h",
       "--json"},
      {"page on standard input",
       {"--json", "--page", "-"},
       kDuel812,
       "Custom (#812)",
       "WFPSD",
       "->P?P"},
      {"page with bare line feeds",
       {"--page", "-", "--json"},
       bareLf,
       "Custom (#812)",
       "WFPSD",
       "->P?P"},
      {"page histories replace the arguments, its lack of a book keeps --book",
       {"--json", "--book", "KR Classic", "--page", "-", "W", "S"},
       "Left: F F\r\n",
       "KR Classic",
       "FF",
       "S"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult run = RunWith(c.args, c.input);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.out.back(), '\n');
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "one object on one line";
    const json got = json::parse(run.out);
    EXPECT_EQ(got["book"], c.book);
    EXPECT_EQ(got["left"]["history"], c.left);
    EXPECT_EQ(got["right"]["history"], c.right);
    EXPECT_EQ(got["spells"], SpellsJson(c.book));
  }
}

TEST(RunAnalyze, InvalidUtf8IsReplaced) {
  const RunResult run =
      RunWith({"--json", "--page", "-"}, "Spellbook for Game 9\xff\r\nP Sh\xe9ld\r\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const json got = json::parse(run.out);
  EXPECT_EQ(got["book"], "Custom (#9\xEF\xBF\xBD)");
  EXPECT_EQ(got["spells"][0]["name"], "Sh\xEF\xBF\xBDld");
}

TEST(RunAnalyze, UsageAndReadErrors) {
  const std::string missing = "/nonexistent-dir/page.txt";
  const struct {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::vector<std::string> errHas;
  } cases[] = {
      {"unknown book",
       {"--book", "KR Deluxe"},
       2,
       {"KR Deluxe", "\"KR Standard\"", "\"KR Classic\"", "\"KR NoMonsters\"", "\"Hexbinders\""}},
      {"book names are exact", {"--book", "kr standard", "--json"}, 2, {"\"KR Standard\""}},
      {"missing page", {"--page", missing}, 1, {missing, std::strerror(ENOENT)}},
      {"page is a directory", {"--page", ::testing::TempDir()}, 1, {::testing::TempDir()}},
      {"empty page name", {"--page="}, 2, {"--page"}},
      {"option without its value", {"--book"}, 2, {"--book"}},
      {"unknown option", {"--jsn"}, 2, {"--jsn"}},
      {"three histories", {"W", "F", "P"}, 2, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult run = RunWith(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    // CLI11's messages too carry the tool's name, on every line.
    EXPECT_EQ(run.err.rfind("kr-analyze: ", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find("\n"), run.err.size() - 1) << run.err;
    for (const std::string& text : c.errHas)
      EXPECT_NE(run.err.find(text), std::string::npos) << text << " not in: " << run.err;
  }
}

TEST(RunAnalyze, HelpListsTheOptionsAndEndsWithTheExitStatuses) {
  const RunResult run = RunWith({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  for (const char* text :
       {"--book", "--page", "--json", "--version", "LEFT", "RIGHT", "Hexbinders", "256 MiB"})
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
  const std::string statuses =
      "Exit status: 0 done, 1 unreadable page or failed output, 2 usage error.\n";
  ASSERT_GE(run.out.size(), statuses.size());
  EXPECT_EQ(run.out.substr(run.out.size() - statuses.size()), statuses);
}

TEST(RunAnalyze, Version) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--version"}, {"--json", "--version", "W"}}) {
    const RunResult run = RunWith(args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, std::string("kr-analyze ") + KR_VERSION + "\n");
    EXPECT_EQ(run.err, "");
  }
}

TEST(RunAnalyze, ColourOnlyOnATerminalWithoutNoColorOrDumbTerm) {
  const struct {
    bool terminal;
    const char* noColor;
    const char* term;
    bool colour;
  } cases[] = {
      {true, nullptr, nullptr, true},   {true, nullptr, "xterm-256color", true},
      {false, nullptr, "xterm", false}, {true, "1", "xterm", false},
      {true, "", "xterm", true},  // set but empty: no effect
      {true, nullptr, "dumb", false},   {true, nullptr, "dumber", true},
      {false, "1", "dumb", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UseColour(c.terminal, c.noColor, c.term), c.colour)
        << c.terminal << " NO_COLOR=" << (c.noColor ? c.noColor : "(unset)")
        << " TERM=" << (c.term ? c.term : "(unset)");
}

TEST(RunAnalyze, EscapesOnlyOnATerminalWithoutJson) {
  EXPECT_NE(RunWith({"CW", "?W"}, "", true).out.find("\x1b[1;31mc\x1b[0m"), std::string::npos);
  EXPECT_EQ(RunWith({"CW", "?W"}, "", false).out.find('\x1b'), std::string::npos);
  EXPECT_EQ(RunWith({"--json", "CW", "?W"}, "", true).out.find('\x1b'), std::string::npos);
}

TEST(ShowControls, ControlsAreShownAndTheRestKept) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"Magic Missile", "Magic Missile"},
      {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},  // a title-setting sequence
      {"\x1b[2J", "\\x1b[2J"},
      {"two\nlines", "two\nlines"},  // the line feed stays
      {"\r\t", "\\x0d\\x09"},
      {std::string("\0", 1), "\\x00"},
      {"\x7f", "\\x7f"},
      {"\xC2\x9B"
       "31m",
       "\\u009b31m"},  // C1 CSI in UTF-8
      {"\xC2\x85\xC2\x9F", "\\u0085\\u009f"},
      {"\x9B"
       "31m",
       "\\x9b31m"},  // a stray byte an 8-bit terminal takes as CSI
      {"\x80\x9F", "\\x80\\x9f"},
      {"\xA0\xFF", "\xA0\xFF"},  // other stray bytes are no controls
      {"\xC2\xA0 \xC3\xA4 \xE4\xB8\xAD \xF0\x9F\x98\x80",
       "\xC2\xA0 \xC3\xA4 \xE4\xB8\xAD \xF0\x9F\x98\x80"},
      {"\xE2\x80\x8F", "\xE2\x80\x8F"},  // a format character, no control
      {"\\x1b", "\\x1b"},                // text that only looks like an escape
  };
  for (const auto& c : cases) EXPECT_EQ(ShowControls(c.text), c.shown) << c.text;
}

// A page can name its book, spells and histories with escape sequences; the text report
// shows them, the JSON keeps them (escaped by JSON).
TEST(RunAnalyze, PageControlsNeverReachTheTerminal) {
  const std::string page =
      "Spellbook for Game 7\x1b]0;owned\x07\r\n"
      "P Shi\xC2\x9B"
      "eld\x9B\r\n"
      "P\x1b[2J Wall\r\n"
      "SD Magic\x1b[8m Missile\r\n"
      "Gestures\r\nLeft: P\x1b[5m\r\nRight: S D\r\n";
  for (bool colour : {false, true}) {
    SCOPED_TRACE(colour ? "colour" : "plain");
    const RunResult run = RunWith({"--page", "-"}, page, colour);
    ASSERT_EQ(run.status, 0) << run.err;
    // The only escapes left are the report's own bold, red and reset.
    std::string rest = run.out;
    for (const char* own : {"\x1b[1;31m", "\x1b[1m", "\x1b[0m"})
      for (std::size_t at; (at = rest.find(own)) != std::string::npos;)
        rest.erase(at, std::strlen(own));
    EXPECT_EQ(rest.find('\x1b'), std::string::npos) << run.out;
    EXPECT_EQ(rest.find('\x9b'), std::string::npos) << run.out;
    EXPECT_EQ(rest.find('\x07'), std::string::npos) << run.out;
    EXPECT_NE(rest.find("Spell book: Custom (#7\\x1b]0;owned\\x07)\n"), std::string::npos)
        << run.out;
    EXPECT_NE(rest.find("  P\\x1b[2J - Wall\n"), std::string::npos) << run.out;
    EXPECT_NE(rest.find("  SD - Magic\\x1b[8m Missile\n"), std::string::npos) << run.out;
    EXPECT_NE(rest.find("History: P\\x1b[5m\n"), std::string::npos) << run.out;
    EXPECT_NE(rest.find("1: P  - Shi\\u009beld\\x9b\n"), std::string::npos) << run.out;
    EXPECT_NE(rest.find("1: P \\x1b[2J - Wall\n"), std::string::npos) << run.out;
  }

  const RunResult json = RunWith({"--json", "--page", "-"}, page);
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_NE(json.out.find(R"j("book":"Custom (#7\u001b]0;owned\u0007)")j"), std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find(R"("history":"P\u001b[5m")"), std::string::npos) << json.out;
}

// A stream buffer whose reading fails by throwing what `fail` throws.
struct FailingReads : std::streambuf {
  explicit FailingReads(void (*fail)()) : fail(fail) {}
  int_type underflow() override {
    fail();
    return traits_type::eof();
  }
  void (*fail)();
};

// A stream buffer that takes nothing.
struct FullDevice : std::streambuf {
  int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(RunAnalyze, OutOfMemoryIsAMessageAndStatus1) {
  FailingReads failing([] { throw std::bad_alloc(); });
  std::istream in(&failing);
  in.exceptions(std::ios::badbit);  // lets the allocation failure through the stream
  std::ostringstream out, err;
  EXPECT_EQ(RunAnalyze({"--page", "-"}, in, out, err, false), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "kr-analyze: out of memory\n");
}

TEST(RunAnalyze, OutputThatCannotBeWrittenIsAnError) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--json", "SWFP", "SSD"},
                                               {"SWFP", "SSD"},
                                               {"--help"},
                                               {"--version"}}) {
    SCOPED_TRACE(args[0]);
    FullDevice full;
    std::ostream out(&full);
    std::istringstream in;
    std::ostringstream err;
    EXPECT_EQ(RunAnalyze(args, in, out, err, false), 1);
    EXPECT_EQ(err.str().rfind("kr-analyze: cannot write the output", 0), 0u) << err.str();
  }
}

}  // namespace
}  // namespace kr::cli
