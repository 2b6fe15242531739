/*
 * These tests run the analysis tool in memory and compare its text report, JSON report, messages
 * and exit statuses with exact expectations. Two layers are driven: the report functions, called
 * directly with a book and two histories, and RunAnalyze, called through RunWith with arguments
 * and a string in place of standard input. The JSON is checked against an independent reference
 * that builds the whole tree with nlohmann/json, so a change of format has to be made in both
 * places. Custom stream buffers at the output and input ends measure the size of writes and inject
 * failures. Most expectations are byte-exact, so key order, spacing and escaping are part of the
 * contract here.
 */
#include "analyze.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "example_book.h"
#include "kr/builtin_books.h"
#include "kr/escape.h"
#include "kr/gestures.h"
#include "kr/matching.h"
#include "kr/rendering.h"
#include "kr/version.h"
#include "report.h"
#include "report_writer.h"

namespace kr::cli {
namespace {

using nlohmann::json;

// Gives the report as raw text, which tests need where key order or exact bytes count;
// ParsedReport is for looking up single fields.
std::string JsonReport(const CSpellBook& book, std::string_view left, std::string_view right,
                       const std::optional<PageContents>& page = std::nullopt) {
  std::ostringstream out;
  ReportWriter writer(out);
  WriteJsonReport(book, left, right, page, writer);
  // The writer hands the report on in pieces, so it has to finish before the stream's text is
  // read.
  writer.Finish();
  return out.str();
}

// Parsing into plain json sorts the keys, so the result cannot show the order in which they were
// written.
json ParsedReport(const CSpellBook& book, std::string_view left, std::string_view right) {
  return json::parse(JsonReport(book, left, right));
}

// By default the book's spells are not listed, as RunAnalyze does for a built-in book.
std::string TextReport(const CSpellBook& book, std::string_view left, std::string_view right,
                       bool ansi, bool listBook = false) {
  std::ostringstream out;
  ReportWriter writer(out);
  WriteTextReport(book, left, right, ansi, listBook, writer);
  writer.Finish();
  return out.str();
}

// The JSON report as it was made before it was written as it goes: the whole tree built with
// nlohmann/json, then dumped at once.
nlohmann::ordered_json TreeEntries(const CSpellBook& book, const CSpellMatchList& list) {
  // Made an array explicitly: a default-constructed value is null, and an empty list would then be
  // dumped as null instead of [].
  auto entries = nlohmann::ordered_json::array();
  for (const SpellMatch& match : list.spells) {
    const SpellView spell = book.spells()[match.spell];
    const MatchLine line(spell, match.matched, list.history, list.otherHistory);
    // ordered_json keeps keys in the order of insertion, so the order of these assignments is the
    // order of keys that the streamed report must have.
    nlohmann::ordered_json entry;
    entry["matched"] = match.matched;
    entry["gestures"] = spell.gestures();
    entry["name"] = spell.name();
    entry["line"] = line.Text();
    entry["style"] = line.StyleMask();
    entries.push_back(std::move(entry));
  }
  return entries;
}

nlohmann::ordered_json TreeHand(const CSpellBook& book, std::string_view label,
                                std::string_view raw, const HandAnalysis& hand) {
  nlohmann::ordered_json object;
  object["history"] = raw;
  object["illegal"] = CountIllegalGestures(raw);
  object["status"] = StatusLine(label, raw);
  // Both keys appear only for a cut history; a whole one has neither, not a false value. The raw
  // history above is still given in full.
  if (hand.cut) {
    object["cut"] = true;
    object["analysed"] = kHistoryLimit;
  }
  object["finished"] = TreeEntries(book, hand.finished);
  object["next"] = TreeEntries(book, hand.next);
  return object;
}

std::string TreeJson(const CSpellBook& book, std::string_view left, std::string_view right,
                     const std::optional<PageContents>& page = std::nullopt) {
  const HistoryAnalysis analysis = AnalyzeHistories(book, left, right, true);
  nlohmann::ordered_json tree;
  // Inserted before the rest because the page object has to be the first key of the report, and
  // left out altogether when no page was read.
  if (page)
    tree["page"] = {{"book", page->book},
                    {"left", page->left},
                    {"right", page->right},
                    {"wizard", page->wizard}};
  tree["book"] = book.name();
  auto spells = nlohmann::ordered_json::array();
  for (const SpellView spell : book.spells())
    spells.push_back({{"gestures", spell.gestures()}, {"name", spell.name()}});
  tree["spells"] = std::move(spells);
  tree["consistent"] = HistoriesConsistent(left, right);
  tree["left"] = TreeHand(book, kLeftHand, left, analysis.left);
  tree["right"] = TreeHand(book, kRightHand, right, analysis.right);
  auto others = nlohmann::ordered_json::array();
  // The others key is written even without a page, as an empty array; only its entries depend on
  // one.
  if (page)
    for (const OtherWizard& other : page->others) {
      // Each other wizard is analysed against the same book, with that wizard's own two hands as
      // the pair.
      const HistoryAnalysis hands =
          AnalyzeHistories(book, other.leftHistory, other.rightHistory, true);
      nlohmann::ordered_json wizard;
      wizard["wizard"] = other.name;
      wizard["left"] = TreeHand(book, kLeftHand, other.leftHistory, hands.left);
      wizard["right"] = TreeHand(book, kRightHand, other.rightHistory, hands.right);
      others.push_back(std::move(wizard));
    }
  tree["others"] = std::move(others);
  // An indent of -1 puts the object on one line. The replace handler turns invalid UTF-8 into
  // U+FFFD; the default handler would throw on the broken byte sequences that the tests feed in.
  return tree.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// A book of one spell, small enough to spell out every output in full.
CSpellBook TinyBook() {
  CSpellBook::Builder book("Tiny");
  book.AddSpell("P", "Shield");
  return book.Build();
}

// "..." + the styles of the gestures made + "." for the rest of the line.
std::string Style(const std::string& line, const std::string& made) {
  // The three leading dots cover the count, colon and space, so the count must be a single digit.
  // For "1: P  - Shield\n", 15 characters with the newline, and made "b", the tail is 15 - 3 - 1 =
  // 11 dots. A line shorter than 3 plus made would wrap the subtraction.
  return "..." + made + std::string(line.size() - 3 - made.size(), '.');
}

TEST(JsonReport, WholeObjectInKeyOrder) {
  // The finished spell's line has two spaces before the dash: one ends the gestures made and one
  // follows the gestures still to make, of which there are none.
  const std::string expected =
      R"({"book":"Tiny","spells":[{"gestures":"P","name":"Shield"}],"consistent":true,)"
      R"("left":{"history":"P","illegal":0,"status":"Left Hand: 1 gesture",)"
      R"("finished":[{"matched":1,"gestures":"P","name":"Shield","line":"1: P  - Shield\n",)"
      R"("style":"...b..........."}],"next":[]},)"
      R"("right":{"history":"B","illegal":0,"status":"Right Hand: 1 gesture",)"
      R"("finished":[],"next":[]},"others":[]})"
      "\n";
  EXPECT_EQ(JsonReport(TinyBook(), "P", "B"), expected);
  // What the page held comes first.
  PageContents page;
  page.book = page.right = true;
  // substr(1) drops the opening brace of the expected object, since the page text in front brings
  // its own.
  EXPECT_EQ(JsonReport(TinyBook(), "P", "B", page),
            R"({"page":{"book":true,"left":false,"right":true,"wizard":""},)" + expected.substr(1));
  // The other wizards come last, each with both hands as the first's.
  PageContents twoWizards;
  twoWizards.left = true;
  twoWizards.wizard = "Ash";
  // Only the last gesture of FP belongs to the spell P, so matched is 1 while the status counts 2
  // gestures.
  twoWizards.others = {{"Quill", "FP", "B"}};
  const std::string others =
      R"("others":[{"wizard":"Quill","left":{"history":"FP","illegal":0,)"
      R"("status":"Left Hand: 2 gestures","finished":[{"matched":1,"gestures":"P",)"
      R"("name":"Shield","line":"1: P  - Shield\n","style":"...b..........."}],"next":[]},)"
      R"("right":{"history":"B","illegal":0,"status":"Right Hand: 1 gesture",)"
      R"("finished":[],"next":[]}}]})"
      "\n";
  // The middle part starts after the opening brace and ends just before the key "others"; the
  // length is that position minus 1 because the copy starts at index 1. The comma before the key
  // stays in, so the new others text can follow directly.
  EXPECT_EQ(JsonReport(TinyBook(), "P", "B", twoWizards),
            R"({"page":{"book":false,"left":true,"right":false,"wizard":"Ash"},)" +
                expected.substr(1, expected.find(R"("others")") - 1) + others);
}

// Books and histories of every kind, from the page's worst texts to the longest histories:
// the report written as it goes has the bytes of the whole tree dumped at once.
TEST(JsonReport, SameBytesAsTheWholeTree) {
  // The fixed seed makes a failing random case come back on the next run of the same build.
  std::mt19937 random(18);
  // Pieces that a JSON writer has to escape, pass through or replace: controls, the quote and
  // backslash, whole multi-byte characters, one of them also cut short, and bytes that are not
  // valid UTF-8. The NUL needs its length given, because a view made from the plain literal would
  // be empty.
  static constexpr std::string_view kOdd[] = {"\x1b[2J",
                                              "\"",
                                              "\\",
                                              "\t",
                                              "\xc2\x9b",
                                              "\x9b",
                                              "\xe4\xb8\xad",
                                              "\xe4\xb8",
                                              "\xff",
                                              "\xed\xa0\x80",
                                              "\xf0\x9f\x98\x80",
                                              std::string_view("\0", 1)};
  // Makes 0 to `most` picks, each with a chance of one in eight of being an odd piece instead of a
  // letter. Odd pieces can be several bytes long, so the result may have more than `most` bytes.
  const auto text = [&](std::string_view letters, std::size_t most) {
    std::string t;
    for (std::size_t n = random() % (most + 1); n > 0; --n) {
      if (random() % 8 == 0)
        t += kOdd[random() % std::size(kOdd)];
      else
        t += letters[random() % letters.size()];
    }
    return t;
  };
  // Owns its book and histories, since the cases are reused for the page runs after the first
  // comparison loop.
  struct Case {
    CSpellBook book;
    std::string left, right;
  };
  std::vector<Case> cases;
  const auto add = [&](CSpellBook book, std::string left, std::string right) {
    cases.push_back({std::move(book), std::move(left), std::move(right)});
  };
  add(TinyBook(), "P", "B");
  add(testing::MakeExampleBook(), "SWFP", "SSD");
  add(testing::MakeExampleBook(), "CW", "?W");
  add(testing::MakeExampleBook(), "FS?D", "WW");
  add(testing::MakeExampleBook(), "??", "??");
  add(testing::MakeExampleBook(), std::string(5000, 'F') + "SWFP", "?");  // cut
  add(std::move(*CreateBuiltInBook(BuiltInBook::Hexbinders)), "sd?", "WFP");
  // The empty extreme: no spells, no name given and no gestures in either hand.
  add(CSpellBook(), "", "");
  // Each random book has 0 to 11 spells, and their gestures and names may be empty or hold odd
  // pieces. The history letters include characters beyond the gesture letters, so illegal gestures
  // are covered too.
  for (int i = 0; i < 300; ++i) {
    CSpellBook::Builder book("Custom (#" + text("0123456789 x", 6) + ")");
    for (std::size_t n = random() % 12; n > 0; --n)
      book.AddSpell(text("FPSWDCfpswdc?", 5), text("Magic Missile ", 16));
    add(book.Build(), text("FPSWDCfpswdc?>-#B.", 12), text("FPSWDCfpswdc?>-#B.", 12));
  }
  for (const Case& c : cases) {
    // PrintToString shows control and invalid bytes in escaped form, which keeps a failure message
    // readable. ASSERT ends the test at the first case that differs, before hundreds of others
    // repeat it.
    SCOPED_TRACE(::testing::PrintToString(c.book.name() + " / " + c.left + " / " + c.right));
    ASSERT_EQ(JsonReport(c.book, c.left, c.right), TreeJson(c.book, c.left, c.right));
  }
  // Pages with other wizards, named and not, with odd names and long histories.
  for (int i = 0; i < 50; ++i) {
    // Takes the first 50 cases, the eight handmade ones included, and gives them pages.
    const Case& c = cases[static_cast<std::size_t>(i) % cases.size()];
    PageContents page;
    page.book = page.left = true;
    page.right = i % 2 == 0;
    page.wizard = text("Ash ", 6);
    // Adds 0 to 3 other wizards. On every fifth page their right histories are 4500 characters
    // long, above the 4096 that are analysed, so the cut fields are compared for other wizards as
    // well.
    for (std::size_t n = random() % 4; n > 0; --n)
      page.others.push_back({text("Quillon ", 8), text("FPSWDCfpswdc?>-#B.", 12),
                             i % 5 == 0 ? std::string(4500, 'W') : text("FPSWDC?", 12)});
    SCOPED_TRACE(::testing::PrintToString(c.book.name() + " / " + page.wizard));
    ASSERT_EQ(JsonReport(c.book, c.left, c.right, page), TreeJson(c.book, c.left, c.right, page));
  }
}

TEST(JsonReport, HandFieldsOfRawHistories) {
  // A raw history is kept as it is, spaces and lower case included. All five characters count as
  // gestures and the two illegal ones are part of that total; the right hand has none, so its
  // status leaves the clause out.
  const json got = ParsedReport(TinyBook(), "f p.x", "PP");
  EXPECT_FALSE(got["consistent"]);
  EXPECT_EQ(got["left"]["history"], "f p.x");
  EXPECT_EQ(got["left"]["illegal"], 2);
  EXPECT_EQ(got["left"]["status"], "Left Hand: 5 gestures, 2 illegal");
  EXPECT_EQ(got["right"]["status"], "Right Hand: 2 gestures");
}

TEST(JsonReport, ListsOfBothHandsWithStyles) {
  const CSpellBook book = testing::MakeExampleBook();
  // In the styles, "b" stands for a gesture the history shows and "g" for one that rests on a "?"
  // in either hand. FSSDD against FS?D gives "bbgb" because its third gesture falls on the "?".
  // For cw the "?" is in the other hand, as the lower-case c needs both; in the last row that hand
  // shows S instead, so nothing is finished.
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
    const json got = ParsedReport(book, c.left, c.right);
    const json& entries = got[c.hand][c.list];
    // Must be an ASSERT: the loop below indexes the expected entries by the size of the actual
    // list.
    ASSERT_EQ(entries.size(), c.entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const std::string& line = c.entries[i][1];
      const std::string& made = c.entries[i][2];
      // The expected styles hold one letter per gesture made, so their length is also the number
      // matched: "bbb" for the WFP of WFPSFW gives 3.
      EXPECT_EQ(entries[i]["matched"], made.size());
      EXPECT_EQ(entries[i]["gestures"], c.entries[i][0]);
      EXPECT_EQ(entries[i]["line"], line);
      EXPECT_EQ(entries[i]["style"], Style(line, made));
    }
  }
}

TEST(JsonReport, BookSpellsInBookOrder) {
  const json got = ParsedReport(testing::MakeExampleBook(), "B", "B");
  EXPECT_EQ(got["book"], "Example");
  const std::vector<std::string> gestures = {"cw",   "FFF", "FSSDD", "P",
                                             "PPws", "SD",  "WFP",   "WFPSFW"};
  // Checked before the loop, so that a list of the wrong length stops the test instead of being
  // compared in part.
  ASSERT_EQ(got["spells"].size(), gestures.size());
  for (std::size_t i = 0; i < gestures.size(); ++i)
    EXPECT_EQ(got["spells"][i]["gestures"], gestures[i]);
  // Index 1 is the FFF spell; its name shows that punctuation such as commas, parentheses and ">"
  // comes through unchanged.
  EXPECT_EQ(got["spells"][1]["name"], "Paralysis (C->F, S->D, W->P)");
}

TEST(TextReport, TinyBookInFull) {
  // Pins the whole layout, including the blank line before each hand and the "(none)" that stands
  // for an empty list.
  EXPECT_EQ(TextReport(TinyBook(), "P", "B", false),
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

TEST(TextReport, TerminalStylesOnlyWhenAsked) {
  const CSpellBook book = testing::MakeExampleBook();
  const std::string plain = TextReport(book, "CW", "?W", false);
  // Not one escape byte may appear, whichever sequence it would belong to.
  EXPECT_EQ(plain.find('\x1b'), std::string::npos);
  EXPECT_NE(plain.find("  2: cw  - Magic Mirror\n"), std::string::npos);
  EXPECT_NE(plain.find("Histories: consistent\n"), std::string::npos);

  const std::string styled = TextReport(book, "CW", "?W", true);
  // The c rests on the other hand's "?" and is bold red; the w is certain and only bold. Each
  // style is reset before the next begins, so none can leak into the rest of the line.
  EXPECT_NE(styled.find("  2: \x1b[1;31mc\x1b[0m\x1b[1mw\x1b[0m  - Magic Mirror\n"),
            std::string::npos);
  // For a spell still to be finished, only the gestures made are styled; the FP that remains is
  // plain.
  EXPECT_NE(styled.find("  1: \x1b[1mW\x1b[0m FP - Cause Light Wounds\n"), std::string::npos);
}

// A history longer than the analysis reads is reported as cut, with the characters read; one
// that fits says nothing of it.
TEST(Reports, CutHistory) {
  CSpellBook::Builder built("Long");
  // The spell needs 5000 gestures, more than the 4096 analysed but fewer than the 6000 given. Read
  // whole, the history would finish it; cut, it leaves the spell under next with 4096 matched.
  built.AddSpell(std::string(5000, 'F'), "Very long");
  const CSpellBook book = built.Build();
  const std::string left(6000, 'F');
  const json got = ParsedReport(book, left, "FF");
  EXPECT_EQ(got["left"]["cut"], true);
  EXPECT_EQ(got["left"]["analysed"], 4096);
  EXPECT_TRUE(got["left"]["finished"].empty());
  ASSERT_EQ(got["left"]["next"].size(), 1u);
  EXPECT_EQ(got["left"]["next"][0]["matched"], 4096);
  EXPECT_FALSE(got["right"].contains("cut"));
  EXPECT_FALSE(got["right"].contains("analysed"));

  const std::string text = TextReport(book, left, "FF", false);
  // The history line still shows all 6000 characters; only the line after it tells how many were
  // analysed.
  EXPECT_NE(text.find("History: " + left + "\nAnalysed: its last 4096 characters\nFinished"),
            std::string::npos);
  EXPECT_EQ(text.find("Analysed:"), text.rfind("Analysed:"));  // the right hand's is whole
}

// A stream buffer that keeps what it is given and notes the largest single write.
struct Pieces : std::streambuf {
  std::string taken;
  std::size_t largest = 0;
  std::size_t writes = 0;
  // Takes every write in full and never reports a failure, so the writer is observed on its normal
  // path.
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    taken.append(s, static_cast<std::size_t>(n));
    largest = std::max(largest, static_cast<std::size_t>(n));
    ++writes;
    return n;
  }
  // The buffer has no put area, so a single character arrives here. It is passed on to xsputn to
  // be counted like other writes; end-of-file stores nothing, and not_eof turns the result into
  // one that means success.
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) xsputn(std::string(1, traits_type::to_char_type(c)).data(), 1);
    return traits_type::not_eof(c);
  }
};

// However large the report or any one text in it, it reaches the stream in pieces of a
// bounded size, and those make the whole report.
TEST(ReportWriter, PassesTheReportOnInPieces) {
  // 1 MiB, the largest single write the test accepts.
  constexpr std::size_t kBound = std::size_t{1} << 20;
  // A C1 control one byte before a multiple of any piece size, so that a cut there would
  // split it.
  CSpellBook::Builder built(std::string((3 << 20) - 1, '\x1b') + "\xc2\x9b\xe4\xb8\xad" +
                            std::string(3 << 20, 'n'));
  // The left F and the right "?" both finish the gesture F, so both hands have long lists in
  // addition to the huge name.
  for (int i = 0; i < 20000; ++i) built.AddSpell("F", "Spell " + std::to_string(i));
  const CSpellBook book = built.Build();
  for (const bool json : {false, true}) {
    SCOPED_TRACE(json ? "json" : "text");
    Pieces pieces;
    std::ostream out(&pieces);
    // A fresh writer and stream for each format, so that the sizes and counts of one do not run
    // into the other's.
    ReportWriter writer(out);
    if (json)
      WriteJsonReport(book, "F", "?", std::nullopt, writer);
    else
      WriteTextReport(book, "F", "?", true, true, writer);
    writer.Finish();
    EXPECT_LE(pieces.largest, kBound);
    EXPECT_GT(pieces.writes, 20u);
    if (json) {
      EXPECT_EQ(pieces.taken, TreeJson(book, "F", "?"));
    } else {
      // The name escaped in one go must equal the name written in pieces. A two-byte control split
      // between pieces would come out as two stray bytes and differ. Comparing one character more,
      // the newline, shows that nothing follows the name.
      std::string heading = "Spell book: ";
      EscapeControls(book.name(), heading);
      EXPECT_EQ(pieces.taken.substr(0, heading.size() + 1), heading + "\n");
    }
  }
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

// Stands in for a process: args leaves out the program name, input is what "--page -" reads, and
// colour is the decision already made about the terminal.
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
  // Starts as an array, so a name that is neither built in nor the duel's gives [] and not null.
  json spells = json::array();
  for (const BuiltInBookInfo& info : kBuiltInBooks)
    if (info.name == bookName) {
      const auto book = CreateBuiltInBook(info.kind);
      for (const SpellView spell : book->spells())
        spells.push_back({{"gestures", spell.gestures()}, {"name", spell.name()}});
    }
  if (bookName == "Custom (#812)")
    spells = json::parse(R"([{"gestures":"cDPW","name":"Dispel Magic"},)"
                         R"({"gestures":"SD","name":"Magic Missile"},)"
                         R"({"gestures":"WFP","name":"Cause Light Wounds"}])");
  return spells;
}

// For people, a pasted book is listed under its name; a built-in one is not.
TEST(RunAnalyze, TextListsAPastedBookAndBothHistories) {
  // In this and later tests, rfind(text, 0) == 0 means "starts with text": a backward search from
  // position 0 can match only there.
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
  // The spaces between the page's gestures are dropped: "W F P S D" becomes WFPSD and "- > P ? P"
  // becomes ->P?P, five characters each.
  EXPECT_NE(pasted.out.find("Left Hand: 5 gestures\nHistory: WFPSD\n"), std::string::npos);
  EXPECT_NE(pasted.out.find("Right Hand: 5 gestures\nHistory: ->P?P\n"), std::string::npos);

  const RunResult builtIn = RunWith({"WFP", "SSD"});
  // The histories line follows the heading at once, which shows that no spell list stands between
  // them.
  EXPECT_EQ(builtIn.out.rfind("Spell book: KR Standard\nHistories: consistent\n", 0), 0u)
      << builtIn.out;
}

TEST(RunAnalyze, JsonRuns) {
  // The same page with its carriage returns removed must give the same book and histories.
  std::string bareLf = kDuel812;
  std::erase(bareLf, '\r');
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    // Serves twice: as the name the report must show and as the key by which SpellsJson finds the
    // expected spells.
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
      {"book names in any case", {"--book", "hexbinders", "--json"}, "", "Hexbinders", "B", "B"},
      {"book names in any case, with =",
       {"--book=kr nOmOnSTERS", "--json"},
       "",
       "KR NoMonsters",
       "B",
       "B"},
      {"histories that look like options",
       {"->P?P", "--json", "-B"},
       "",
       "KR Standard",
       "->P?P",
       "-B"},
      {"everything after -- is a history",
       {
           "--json",
           "--",
           "-h",
           "--json",
       },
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
    // Ends the test on a failed run, whose output might be empty and unfit for the checks and the
    // parser below.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.out.back(), '\n');
    // The first newline is also the last byte, so any line break inside a text must have been
    // escaped.
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "one object on one line";
    const json got = json::parse(run.out);
    EXPECT_EQ(got["book"], c.book);
    EXPECT_EQ(got["left"]["history"], c.left);
    EXPECT_EQ(got["right"]["history"], c.right);
    EXPECT_EQ(got["spells"], SpellsJson(c.book));
  }
}

// With --page, the JSON says first what the page held; a page with neither a book nor a hand
// key is an error of its own, in both reports, with nothing on the output.
TEST(RunAnalyze, WhatThePageHeld) {
  const struct {
    const char* what;
    // A std::string, because the last case contains a NUL and gives its length, 12, explicitly.
    // The text ends at that NUL, so the Left key after it does not count and the page is refused.
    std::string page;
    int status;
    json held;  // null: no report
  } cases[] = {
      {"everything",
       kDuel812,
       0,
       {{"book", true}, {"left", true}, {"right", true}, {"wizard", ""}}},
      {"a book alone",
       "Spellbook for Game 5\r\n",
       0,
       {{"book", true}, {"left", false}, {"right", false}, {"wizard", ""}}},
      {"a left history alone, named",
       "Duel 5\r\n Ashfell  \r\n\r\nLeft: F F\r\n",
       0,
       {{"book", false}, {"left", true}, {"right", false}, {"wizard", "Ashfell"}}},
      {"a right history alone, empty",
       "RH:\r\n",
       0,
       {{"book", false}, {"left", false}, {"right", true}, {"wizard", ""}}},
      {"words alone", "hello\n", 3, nullptr},
      {"nothing at all", "", 3, nullptr},
      {"a key after the text's end", std::string("Duel\0Left: F", 12), 3, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult run = RunWith({"--json", "--page", "-"}, c.page);
    EXPECT_EQ(run.status, c.status) << run.err;
    // The same page goes through the text report too, since the status and the message must not
    // depend on the format.
    const RunResult text = RunWith({"--page", "-"}, c.page);
    EXPECT_EQ(text.status, c.status) << text.err;
    if (c.status != 0) {
      for (const RunResult* r : {&run, &text}) {
        EXPECT_EQ(r->out, "");
        EXPECT_EQ(r->err, "kr-analyze: no spell book and no history in 'standard input'\n");
      }
      // A refused page leaves no JSON to parse.
      continue;
    }
    // Checked on the raw text, because the parsed object no longer knows which key came first.
    EXPECT_EQ(run.out.rfind("{\"page\":", 0), 0u) << run.out;
    EXPECT_EQ(json::parse(run.out)["page"], c.held);
  }
  EXPECT_FALSE(json::parse(RunWith({"--json"}).out).contains("page"));  // no page, no field
}

// A duel of two wizards: the second's hands have the lists that the page's book gives the same
// histories as a page's only wizard, in both reports; a page of one wizard has none other.
TEST(RunAnalyze, OtherWizardsHaveTheListsTheirHistoriesGive) {
  // The shared head of each page: the spells that all wizards are matched against, ending with the
  // Gestures line that opens the histories.
  const std::string book =
      "Kestrel Rock - Duel 812, turn 7\r\nSpellbook for Game 812:\r\n\r\n"
      "cDPW: Dispel Magic\r\nSD Magic Missile\r\nWFP  Cause Light Wounds\r\n"
      "PSDF Charm Person\r\nGestures\r\n";
  const std::string first = "Ashfell\r\nLeft: W F P S D\r\nRight: - > P ? P\r\n";
  // The blank line and the spaces around the name are deliberate; the report must give the name
  // trimmed.
  const std::string second = "\r\n  Quillon \r\nLeft: P S\r\nRight: c D ?\r\n";
  // The closing line about orders must not be taken for a further wizard, so exactly one other is
  // expected.
  const std::string page = book + first + second + "Orders for turn 8\r\n";

  const json got = json::parse(RunWith({"--json", "--page", "-"}, page).out);
  EXPECT_EQ(got["page"]["wizard"], "Ashfell");
  EXPECT_EQ(got["left"]["history"], "WFPSD");
  ASSERT_EQ(got["others"].size(), 1u) << got["others"];
  const json& other = got["others"][0];
  EXPECT_EQ(other["wizard"], "Quillon");
  // The same histories on a page of their own: Quillon is now the first wizard, so the hands to
  // compare with are the report's top-level left and right.
  const json alone = json::parse(RunWith({"--json", "--page", "-"}, book + second).out);
  EXPECT_EQ(alone["page"]["wizard"], "Quillon");
  EXPECT_EQ(alone["others"], json::array());
  EXPECT_EQ(other["left"], alone["left"]);
  EXPECT_EQ(other["right"], alone["right"]);
  ASSERT_FALSE(other["left"]["next"].empty());  // lists worth comparing
  // The history P S ends with the first two gestures of PSDF but only the first of SD, and the
  // spell that is further along comes first.
  EXPECT_EQ(other["left"]["next"][0]["name"], "Charm Person");
  EXPECT_FALSE(other["right"]["next"].empty());

  // The text report ends with a section per other wizard: its name and both hands' sections.
  const std::string text = RunWith({"--page", "-"}, page).out;
  const std::string aloneText = RunWith({"--page", "-"}, book + second).out;
  // Cuts the heading, spell list and consistency line off the lone wizard's report. The match
  // starts at the newline of the blank line, so the part kept begins with the blank line that also
  // separates the other wizard's heading from the hands.
  const std::size_t hands = aloneText.find("\nLeft Hand:");
  ASSERT_NE(hands, std::string::npos);
  const std::string section = "\nOther wizard: Quillon\n" + aloneText.substr(hands);
  // Without this, a report shorter than the section would make the subtraction below wrap.
  ASSERT_GE(text.size(), section.size());
  EXPECT_EQ(text.substr(text.size() - section.size()), section) << text;
  // First and last occurrence are the same, so there is one such heading and none for Ashfell.
  EXPECT_EQ(text.find("Other wizard"), text.rfind("Other wizard"));

  // An unnamed wizard has a section without a name.
  const std::string unnamed =
      RunWith({"--page", "-"}, book + first + "Left: P\r\nRight: S\r\n").out;
  // A second Left key without a name line before it starts a new wizard. The heading then ends at
  // the colon, with no space after it.
  EXPECT_NE(unnamed.find("\nOther wizard:\n\nLeft Hand: 1 gesture\nHistory: P\n"),
            std::string::npos)
      << unnamed;
  // Without a page the field is still there, as an empty array.
  EXPECT_EQ(json::parse(RunWith({"--json", "SWFP", "SSD"}).out)["others"], json::array());
}

// A page whose spell list is longer than a book may be changes nothing and says why; one at
// the limit is read.
TEST(RunAnalyze, PageWithTooManySpellsIsRefused) {
  std::string page = "Spellbook for Game 1\r\n";
  // Each line is one spell, the gestures FP with the name n, so the page holds exactly the limit
  // of 1,000,000. Equal entries count separately.
  for (std::size_t i = 0; i < kMaxBookSpells; ++i) page += "FP n\r\n";
  const std::string tail = "Gestures\r\nLeft: F\r\nRight: P\r\n";
  const RunResult atLimit = RunWith({"--json", "--page", "-"}, page + tail);
  ASSERT_EQ(atLimit.status, 0) << atLimit.err;
  EXPECT_EQ(json::parse(atLimit.out)["spells"].size(), kMaxBookSpells);

  // The first mode tests the JSON report, the second the text report. The second also shows that a
  // book named by option does not rescue a refused page.
  for (const char* mode : {"--json", "--book=KR Classic"}) {
    // One more spell line puts the page at 1,000,001. Its valid histories are not reported either:
    // the output stays empty.
    const RunResult over = RunWith({mode, "--page", "-"}, page + "P Shield\r\n" + tail);
    EXPECT_EQ(over.status, 1);
    EXPECT_EQ(over.out, "");
    EXPECT_EQ(over.err,
              "kr-analyze: page 'standard input' refused: its spell list holds more than "
              "1,000,000 spells\n");
  }
}

// A saved page is HTML, read as the text its copy gives.
TEST(RunAnalyze, SavedHtmlPageIsReadAsItsText) {
  // Each part of the markup tests a rule: the title's "Left: X" is not page text, &nbsp; becomes a
  // plain space, <br> and the ends of blocks break lines, the inline <b> does not, and &gt;
  // becomes ">".
  const std::string html =
      "<!DOCTYPE html>\n<html><head><title>Left: X</title></head><body>\n"
      "<p>Spellbook for Game 812:</p>\n<p>SD Magic&nbsp;Missile<br>WFP Cause Light Wounds</p>\n"
      "<p>Gestures</p><div>Left: W F <b>P</b></div><div>Right: - &gt; P</div></body></html>\n";
  const std::string copied =
      "Spellbook for Game 812:\n\nSD Magic Missile\nWFP Cause Light Wounds\n\nGestures\n"
      "Left: W F P\nRight: - > P\n";
  for (const char* mode : {"--json", "--book=KR Classic"}) {
    const RunResult fromHtml = RunWith({mode, "--page", "-"}, html);
    ASSERT_EQ(fromHtml.status, 0) << fromHtml.err;
    EXPECT_EQ(fromHtml.out, RunWith({mode, "--page", "-"}, copied).out);
  }
  // Equal outputs alone would also result if both forms were misread in the same way, so one
  // history is checked by value.
  EXPECT_EQ(json::parse(RunWith({"--json", "--page", "-"}, html).out)["right"]["history"], "->P");
}

TEST(RunAnalyze, InvalidUtf8IsReplaced) {
  // Neither \xff nor the \xe9 before "ld" forms a valid UTF-8 character. Each is replaced by
  // U+FFFD, the bytes EF BF BD, and the letters after it are kept.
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
    // Parts that the message must contain, whatever its other wording; empty where only the status
    // and the form of the message are checked.
    std::vector<std::string> errHas;
  } cases[] = {
      {"unknown book",
       {"--book", "KR Deluxe"},
       2,
       {"KR Deluxe", "\"KR Standard\"", "\"KR Classic\"", "\"KR NoMonsters\"", "\"Hexbinders\""}},
      {"a book's name needs all its words",
       {"--book", "standard", "--json"},
       2,
       {"\"KR Standard\""}},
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
    // The first newline is the last byte, so the message is a single line and the prefix checked
    // above covers it all.
    EXPECT_EQ(run.err.find("\n"), run.err.size() - 1) << run.err;
    for (const std::string& text : c.errHas)
      EXPECT_NE(run.err.find(text), std::string::npos) << text << " not in: " << run.err;
  }
}

// The help, asked for as on Linux or as on Windows, names every option and the values' kinds,
// fits a console of 80 columns and ends with the exit statuses.
TEST(RunAnalyze, HelpListsTheOptionsAndEndsWithTheExitStatuses) {
  const RunResult help = RunWith({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  for (const char* text : {"--book NAME", "--page FILE", "--json", "-v,-V,--version", "-?", "/?",
                           "LEFT", "RIGHT", "Hexbinders", "256 MiB"})
    EXPECT_NE(help.out.find(text), std::string::npos) << text;
  // TEXT is the type name CLI11 prints by default for a string option; NAME and FILE have to
  // replace it.
  EXPECT_EQ(help.out.find(" TEXT"), std::string::npos) << help.out;
  std::istringstream lines(help.out);
  // At most 79 characters, so a line does not fill the last column of an 80-column console.
  for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 80u) << line;
  const std::string statuses =
      "Exit status: 0 done, 1 unreadable or refused page, failed output or no\n"
      "memory, 2 usage error, 3 a page with neither a spell book nor a history.\n";
  // Keeps the subtraction in the next check from wrapping when the help is shorter than its
  // expected ending.
  ASSERT_GE(help.out.size(), statuses.size());
  EXPECT_EQ(help.out.substr(help.out.size() - statuses.size()), statuses);
  // Asked for after a history, the help still wins: nothing is analysed and the output is the same
  // as for --help.
  for (const char* other : {"-h", "-?", "/?"}) {
    const RunResult run = RunWith({"W", other});
    EXPECT_EQ(run.status, 0) << other;
    EXPECT_EQ(run.out, help.out) << other;
  }
  // After "--" the same argument is an ordinary history, as the missing usage text shows.
  EXPECT_EQ(RunWith({"--", "/?"}).out.find("Usage"), std::string::npos);  // a history there
}

TEST(RunAnalyze, Version) {
  // Both cases of the short option work, in any position, and the version replaces the report even
  // when histories or --json are given.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--version"},
                                               {"--json", "--version", "W"},
                                               {"-V"},
                                               {"-v"},
                                               {"W", "-V", "--json"},
                                               {"--json", "-v", "S"}}) {
    const RunResult run = RunWith(args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, std::string("kr-analyze ") + KR_VERSION + "\n");
    EXPECT_EQ(run.err, "");
  }
}

TEST(RunAnalyze, ColourOnlyOnATerminalWithoutNoColorOrDumbTerm) {
  // A null pointer stands for an unset variable. NO_COLOR counts only when it is not empty, and
  // TERM must be exactly "dumb": "dumber" still allows colour.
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
  // The message prints "(unset)" for a null pointer, which must not be streamed as a C string.
  for (const auto& c : cases)
    EXPECT_EQ(UseColour(c.terminal, c.noColor, c.term), c.colour)
        << c.terminal << " NO_COLOR=" << (c.noColor ? c.noColor : "(unset)")
        << " TERM=" << (c.term ? c.term : "(unset)");
}

TEST(RunAnalyze, EscapesOnlyOnATerminalWithoutJson) {
  EXPECT_NE(RunWith({"CW", "?W"}, "", true).out.find("\x1b[1;31mc\x1b[0m"), std::string::npos);
  EXPECT_EQ(RunWith({"CW", "?W"}, "", false).out.find('\x1b'), std::string::npos);
  // JSON takes precedence over the terminal: even with colour allowed it contains no raw escape
  // byte.
  EXPECT_EQ(RunWith({"--json", "CW", "?W"}, "", true).out.find('\x1b'), std::string::npos);
}

// A page can name its book, spells and histories with escape sequences; the text report
// shows them, the JSON keeps them (escaped by JSON).
TEST(RunAnalyze, PageControlsNeverReachTheTerminal) {
  // The name Shield is split into two literals because a hex escape takes every hex digit that
  // follows, and the "e" would become part of \x9B. It carries the same control twice, once
  // encoded as UTF-8 and once as a bare byte.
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
    // Removes each of the report's own sequences until none is left. An escape byte that remains
    // must then have come from the page, and the same plain lines can be searched for with colour
    // on or off.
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
    // Here the spell's gestures are split after the P that was made, and the part still to make is
    // escaped as well.
    EXPECT_NE(rest.find("1: P \\x1b[2J - Wall\n"), std::string::npos) << run.out;
  }

  const RunResult json = RunWith({"--json", "--page", "-"}, page);
  ASSERT_EQ(json.status, 0) << json.err;
  // The raw string needs its own delimiter j because the text contains a closing parenthesis
  // followed by a quote, which would end a plain one.
  EXPECT_NE(json.out.find(R"j("book":"Custom (#7\u001b]0;owned\u0007)")j"), std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find(R"("history":"P\u001b[5m")"), std::string::npos) << json.out;
}

// Names from the command line reach the terminal in the messages too: a page's name, a book's,
// an unknown option's, each escaped as page text is, on one line.
TEST(RunAnalyze, NamesInMessagesNeverDriveTheTerminal) {
  const std::string title = "\x1b]0;pwned\x07";
  const std::string shown = "\\x1b]0;pwned\\x07";
  // The newline in the name must be shown as \x0a; printed raw, it would break the message into
  // two lines. No file is created under this name.
  const std::string noPage = ::testing::TempDir() + "/no page " + title + "\n.txt";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::string errHas;
  };
  std::vector<Case> cases = {
      {"unreadable page", {"--page", noPage}, 1, "/no page " + shown + "\\x0a.txt'"},
      {"unknown book", {"--book", title}, 2, "\"" + shown + "\""},
      {"unknown option", {"--x" + title}, 2, "--x" + shown},
  };
  // Its name differs from the one above in having no newline, and the file does exist, so the run
  // gets past opening it and fails on the content.
  const std::string empty = ::testing::TempDir() + "/empty " + title + ".txt";
#ifndef _WIN32
  // A name that Windows lets no file have.
  ASSERT_TRUE(std::ofstream(empty, std::ios::binary) << "nothing to read\r\n");
  // The temporary stream above is destroyed at the end of its statement, so the file is written
  // and closed before the tool opens it.
  cases.push_back(
      {"page without book or history", {"--page", empty}, 3, "/empty " + shown + ".txt'"});
#endif
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult run = RunWith(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.errHas), std::string::npos) << run.err;
    // Looks for the raw escape and bell bytes; their escaped forms consist of printable characters
    // and do not match.
    EXPECT_EQ(run.err.find_first_of("\x1b\x07"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
  // Where the file was never made, remove just returns an error, which is ignored.
  std::remove(empty.c_str());
}

// A stream buffer whose reading fails by throwing what `fail` throws.
struct FailingReads : std::streambuf {
  explicit FailingReads(void (*fail)()) : fail(fail) {}
  // With no get area set, the first read comes straight here. The return value matters only if the
  // function returns instead of throwing; the stream then sees the end of its input.
  int_type underflow() override {
    fail();
    return traits_type::eof();
  }
  void (*fail)();
};

// A stream buffer that takes `room` bytes, then fails each write (by throwing bad_alloc, where
// `outOfMemory`), and counts the bytes it is offered after its first failure.
struct FillingDevice : std::streambuf {
  FillingDevice(std::size_t room, bool outOfMemory) : room(room), outOfMemory(outOfMemory) {}
  // A write is taken whole or not at all. Offers are counted before the room is checked, so after
  // a failure even a write small enough to fit is noticed.
  std::streamsize xsputn(const char*, std::streamsize n) override {
    const auto bytes = static_cast<std::size_t>(n);
    if (failed) offeredAfter += bytes;
    if (bytes <= room) {
      room -= bytes;
      return n;
    }
    // Set before the throw, so that writes after an allocation failure are counted too.
    failed = true;
    if (outOfMemory) throw std::bad_alloc();
    // Reporting fewer characters than were offered makes the stream set its badbit.
    return 0;
  }
  // Sends a single character through xsputn, so it uses up room and fails like a longer write.
  int_type overflow(int_type c) override {
    char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? traits_type::not_eof(c) : traits_type::eof();
  }
  // Bytes still free; it shrinks with each write taken.
  std::size_t room;
  bool outOfMemory;
  bool failed = false;
  // Stays 0 only if the program stops writing at its first failure.
  std::size_t offeredAfter = 0;
};

// The largest report, whose lists hold every spell of the page.
std::string EverySpellPage() {
  std::string page = "Spellbook for Game 1\r\n";
  // Indexing the literal with i % 2 gives F for even and S for odd numbers, so the spells
  // alternate between FP and SP. The histories of two unknown gestures can finish either one.
  for (int i = 0; i < 20000; ++i) page.append("FS"[i % 2] + std::string("P n\r\n"));
  return page + "Gestures\r\nLeft: ??\r\nRight: ??\r\n";
}

TEST(RunAnalyze, OutOfMemoryIsAMessageAndStatus1) {
  {
    SCOPED_TRACE("reading the page");
    // A lambda without captures converts to the plain function pointer that the buffer stores.
    FailingReads failing([] { throw std::bad_alloc(); });
    std::istream in(&failing);
    in.exceptions(std::ios::badbit);  // lets the allocation failure through the stream
    std::ostringstream out, err;
    EXPECT_EQ(RunAnalyze({"--page", "-"}, in, out, err, false), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "kr-analyze: out of memory\n");
  }
  for (const bool json : {false, true}) {
    SCOPED_TRACE(json ? "writing the JSON" : "writing the text");
    std::istringstream in(EverySpellPage());
    // The room lets the report start and then runs out in the middle. The text's spell list alone
    // is longer: 20,000 lines such as "  FP - n" with a newline, 9 bytes each, make 180,000.
    FillingDevice device(100000, true);
    std::ostream out(&device);
    // Without this the stream would swallow the bad_alloc and only set badbit, which looks like a
    // plain write failure and not a lack of memory.
    out.exceptions(std::ios::badbit);
    std::ostringstream err;
    std::vector<std::string> args = {"--page", "-"};
    if (json) args.push_back("--json");
    EXPECT_EQ(RunAnalyze(args, in, out, err, false), 1);
    EXPECT_EQ(err.str(), "kr-analyze: out of memory\n");
  }
}

// Output that fails is an error, and a report stops at the first write that fails.
TEST(RunAnalyze, OutputThatCannotBeWrittenIsAnError) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--json", "SWFP", "SSD"},
                                               {"SWFP", "SSD"},
                                               {"--help"},
                                               {"--version"},
                                               {"--json", "--page", "-"},
                                               {"--page", "-"}}) {
    SCOPED_TRACE(args[0] + " " + args.back());
    // Runs with a page get room for part of the report and fail midway; the short outputs get none
    // and fail at their first byte.
    FillingDevice device(args.back() == "-" ? 100000 : 0, false);
    std::ostream out(&device);
    std::istringstream in(EverySpellPage());
    std::ostringstream err;
    EXPECT_EQ(RunAnalyze(args, in, out, err, false), 1);
    // Only the start of the message is fixed, which leaves open what follows it.
    EXPECT_EQ(err.str().rfind("kr-analyze: cannot write the output", 0), 0u) << err.str();
    // No byte may be offered after the failure, so the long reports must stop there instead of
    // running to their end.
    EXPECT_EQ(device.offeredAfter, 0u);
  }
}

}  // namespace
}  // namespace kr::cli
