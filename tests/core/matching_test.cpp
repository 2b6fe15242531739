#include "kr/matching.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "example_book.h"
#include "kr/builtin_books.h"
#include "kr/gestures.h"
#include "reference_matching.h"

namespace kr {
namespace {

// "3 WFP; 1 P" style summary of a list of `book`.
std::string Summary(const CSpellBook& book, const CSpellMatchList& list) {
  std::string out;
  for (const SpellMatch& match : list.spells) {
    if (!out.empty()) out += "; ";
    out.append(std::to_string(match.matched))
        .append(" ")
        .append(book.spells()[match.spell].gestures());
  }
  return out;
}

struct Example {
  const char* hand;
  const char* other;
  const char* finished;
  const char* inProgress;
};

const Example kExamples[] = {
    {"SWFP", "SSD", "3 WFP; 1 P", "3 WFPSFW; 1 PPws"},
    {"CW", "CW", "2 cw", "1 WFP; 1 WFPSFW"},
    {"CW", "SW", "", "1 WFP; 1 WFPSFW"},
    {"CW", "?W", "2 cw", "1 WFP; 1 WFPSFW"},
    {"CW", "W", "", "1 WFP; 1 WFPSFW"},
    {"FS?D", "WW", "2 SD", "4 FSSDD"},
    {"?", "P", "", "1 FFF; 1 FSSDD; 1 SD; 1 WFP; 1 WFPSFW"},
    {"?", "S", "1 P", "1 FFF; 1 FSSDD; 1 PPws; 1 SD; 1 WFP; 1 WFPSFW"},
    {"P", "?", "1 P", "1 PPws"},
    {"FF", "W", "", "2 FFF; 1 FSSDD"},
    {"PPW", "FFW", "", "3 PPws; 1 WFP; 1 WFPSFW"},
    {"PPW", "FFS", "", "1 WFP; 1 WFPSFW"},
    // Case, characters that take no turn, unknown gestures, "?" beside "P", only the end.
    {"FFF", "SSS", "3 FFF", "2 FFF; 1 FSSDD"},
    {"fff", "sss", "3 FFF", "2 FFF; 1 FSSDD"},  // case carries no meaning in a history
    {"F.F-F", "", "", "1 FFF; 1 FSSDD"},        // dropped characters take no turn
    {"", "", "", ""},
    {"??", "??", "2 cw; 2 SD; 1 P", "2 FFF; 2 FSSDD; 2 PPws; 2 WFP; 2 WFPSFW; 1 cw; 1 SD"},
    {"PP?", "FFP", "", "1 FFF; 1 FSSDD; 1 SD; 1 WFP; 1 WFPSFW"},  // "?" is no P beside a P
    {"PPW", "FF?", "", "3 PPws; 1 WFP; 1 WFPSFW"},        // the other hand's "?" makes the w
    {"WFPSFWWFP", "", "3 WFP; 1 P", "3 WFPSFW; 1 PPws"},  // only the end counts
};

TEST(Matching, FinishedAndNextSpellsOfTheExampleBook) {
  const CSpellBook book = testing::MakeExampleBook();
  for (const Example& e : kExamples) {
    SCOPED_TRACE(std::string(e.hand) + " / " + e.other);
    EXPECT_EQ(Summary(book, FindFinishedSpells(book, e.hand, e.other)), e.finished);
    EXPECT_EQ(Summary(book, FindSpellsInProgress(book, e.hand, e.other)), e.inProgress);
  }
}

// The refresh's one-pass analysis gives both hands' lists exactly as the find operations do.
TEST(Matching, AnalyzeHistoriesGivesTheListsOfBothHands) {
  const CSpellBook book = testing::MakeExampleBook();
  for (const Example& e : kExamples) {
    SCOPED_TRACE(std::string(e.hand) + " / " + e.other);
    const HistoryAnalysis both = AnalyzeHistories(book, e.hand, e.other, true);
    EXPECT_EQ(Summary(book, both.left.finished), e.finished);
    EXPECT_EQ(Summary(book, both.left.next), e.inProgress);
    EXPECT_EQ(Summary(book, both.right.finished),
              Summary(book, FindFinishedSpells(book, e.other, e.hand)));
    EXPECT_EQ(Summary(book, both.right.next),
              Summary(book, FindSpellsInProgress(book, e.other, e.hand)));
    for (const CSpellMatchList* list : {&both.right.finished, &both.right.next}) {
      EXPECT_EQ(list->history, NormalizeGestures(e.other));
      EXPECT_EQ(list->otherHistory, NormalizeGestures(e.hand));
    }
    const HistoryAnalysis nextOnly = AnalyzeHistories(book, e.hand, e.other, false);
    EXPECT_TRUE(nextOnly.left.finished.spells.empty());
    EXPECT_TRUE(nextOnly.right.finished.spells.empty());
    EXPECT_EQ(Summary(book, nextOnly.left.next), e.inProgress);
  }
}

TEST(Matching, ListsKeepNormalizedHistoriesAndReferToTheBook) {
  const CSpellBook book = testing::MakeExampleBook();
  CSpellMatchList list = FindFinishedSpells(book, "sw.fp", "s s d");
  EXPECT_EQ(list.history, "SWFP");
  EXPECT_EQ(list.otherHistory, "SSD");
  ASSERT_EQ(list.spells.size(), 2u);
  EXPECT_EQ(book.spells()[list.spells[0].spell].name(), "Cause Light Wounds");
  EXPECT_EQ(book.spells()[6].matched, 0);  // the book's own spell is untouched
}

TEST(Matching, EmptyBookAndOnlyTheEndCounts) {
  CSpellBook empty;
  const CSpellMatchList none = FindSpellsInProgress(empty, "FFF", "SSS");
  EXPECT_TRUE(none.spells.empty());

  // Anything before the last LongestSpell turns changes neither list.
  auto standard = CreateBuiltInBook(BuiltInBook::Standard);
  const std::string tail = "SWWFPS";
  const std::string otherTail = "DSSDDP";
  for (const std::string& prefix :
       {std::string(), std::string("??"), std::string("WPFDCwsD?#"), std::string(5000, '?')}) {
    const std::string hand = prefix + "FF" + tail, other = prefix + "SS" + otherTail;
    EXPECT_EQ(Summary(*standard, FindSpellsInProgress(*standard, hand, other)),
              Summary(*standard, FindSpellsInProgress(*standard, "FF" + tail, "SS" + otherTail)));
    EXPECT_EQ(Summary(*standard, FindFinishedSpells(*standard, hand, other)),
              Summary(*standard, FindFinishedSpells(*standard, "FF" + tail, "SS" + otherTail)));
  }
}

TEST(Matching, SameNamesAndGesturesMatchIndependently) {
  CSpellBook::Builder built;
  built.AddSpell("WPP", "Counter Spell");
  built.AddSpell("WWS", "Counter Spell");
  built.AddSpell("WDDc", "Lightning Bolt (+)");
  built.AddSpell("WDDc", "Clap of Lightning (+)");
  const CSpellBook book = built.Build();
  EXPECT_EQ(Summary(book, FindSpellsInProgress(book, "W", "")), "1 WDDc; 1 WDDc; 1 WPP; 1 WWS");
  const CSpellMatchList finished = FindFinishedSpells(book, "WDDC", "FFFC");
  ASSERT_EQ(finished.spells.size(), 2u);
  EXPECT_EQ(book.spells()[finished.spells[0].spell].name(), "Clap of Lightning (+)");
  EXPECT_EQ(book.spells()[finished.spells[1].spell].name(), "Lightning Bolt (+)");
}

// A book's runs: the spells that stand together with the very same gestures, whatever their
// names; a case variant, though its key sorts it among them, is no part of a run.
TEST(Matching, RunsOfTheBookAreItsSpellsWithTheSameGestures) {
  const struct {
    std::vector<std::pair<const char*, const char*>> spells;  // in the order of adding
    std::vector<std::uint32_t> ends;
  } cases[] = {
      {{}, {}},
      {{{"SD", "Magic Missile"}}, {1}},
      {{{"SD", "b"}, {"P", "Shield"}, {"SD", "a"}}, {1, 3}},
      {{{"SD", "a"}, {"sd", "b"}, {"SD", "c"}}, {1, 2, 3}},
      {{{"WFP", "x"}, {"WFP", "y"}, {"WFPSFW", "z"}, {"WFP", "w"}}, {3, 4}},
  };
  for (const auto& c : cases) {
    CSpellBook::Builder made;
    for (const auto& [gestures, name] : c.spells) made.AddSpell(CSpell(gestures, name));
    EXPECT_EQ(FindSpellRuns(made.Build()).ends, c.ends) << c.spells.size() << " spells";
  }
}

// Runs that are not the book's as it is now are not taken: the book is matched spell by
// spell, and the lists are those of the book.
TEST(Matching, RunsOfAnotherBookAreNotTaken) {
  CSpellBook::Builder made;
  for (const char* name : {"a", "b", "c", "d"}) {
    made.AddSpell(CSpell("WFP", name));
    made.AddSpell(CSpell("SD", name));
  }
  const SpellRuns before = FindSpellRuns(made.Build());
  ASSERT_EQ(before.ends.size(), 2u);
  made.AddSpell(CSpell("SF", "e"));  // sorts between the two runs
  const CSpellBook book = made.Build();
  for (const SpellRuns& runs : {before, SpellRuns{}}) {
    const HistoryAnalysis taken = AnalyzeHistories(book, "?F", "WS", true, &runs);
    const HistoryAnalysis plain = AnalyzeHistories(book, "?F", "WS", true);
    for (const auto& [got, want] :
         {std::pair(&taken.left, &plain.left), {&taken.right, &plain.right}}) {
      EXPECT_EQ(got->finished.spells, want->finished.spells);
      EXPECT_EQ(got->next.spells, want->next.spells);
    }
  }
  const HistoryAnalysis stale = AnalyzeHistories(book, "?F", "WS", true, &before);
  EXPECT_EQ(Summary(book, stale.left.finished), "2 SF");
  EXPECT_EQ(Summary(book, stale.left.next), "2 WFP; 2 WFP; 2 WFP; 2 WFP");
}

// The two-handed turn lies before the other history begins: never made.
TEST(Matching, TwoHandedGestureBeforeTheOtherHistory) {
  const CSpellBook book = testing::MakeExampleBook();
  for (const char* other : {"", "W", "?"}) {
    EXPECT_EQ(Summary(book, FindFinishedSpells(book, "CW", other)), "") << other;
    EXPECT_EQ(Summary(book, FindFinishedSpells(book, "?W", other)), "") << other;
  }
}

// The analysed part is the history's last kHistoryLimit characters, as reading the history
// from its first byte finds them: random texts of ASCII, multi-byte sequences, stray
// continuation bytes and cut-short or invalid leads, around the limit and far beyond it.
TEST(Matching, AnalysedPartIsTheLastCharacters) {
  static const char* const kPieces[] = {"F",
                                        "?",
                                        ".",
                                        " ",
                                        "\xC3\xA4",
                                        "\xE4\xB8\xAD",
                                        "\xF0\x9F\x94\xA5",
                                        "\x80",
                                        "\xBF\xBF\xBF",
                                        "\xE4\xB8",
                                        "\xF0\x9F",
                                        "\xC0\xAF",
                                        "\xED\xA0\x80",
                                        "\xFF"};
  std::mt19937 random(4096);
  for (int round = 0; round < 400; ++round) {
    const std::size_t characters = kHistoryLimit - 8 + random() % (round % 4 == 0 ? 20000 : 20);
    // Mostly one piece throughout, so that long runs of continuation bytes occur too.
    const std::size_t common = random() % std::size(kPieces);
    std::string text;
    for (std::size_t i = 0; i < characters; ++i)
      text += kPieces[random() % 4 == 0 ? random() % std::size(kPieces) : common];
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string_view part = AnalysedPart(text);
    ASSERT_EQ(part, reference::LastCharacters(text, kHistoryLimit));
    EXPECT_EQ(part.data() + part.size(), text.data() + text.size());
  }
  EXPECT_EQ(AnalysedPart(""), "");
  EXPECT_EQ(AnalysedPart("BFP"), "BFP");
}

// The bound holds however the lists are asked for: a 5,000-gesture spell against 6,000 turns
// is in progress with the limit, not finished.
TEST(Matching, SpellLongerThanTheLimit) {
  CSpellBook::Builder built;
  built.AddSpell(std::string(5000, 'F'), "Very long");
  const CSpellBook book = built.Build();
  const std::string history(6000, 'F');
  EXPECT_EQ(Summary(book, FindFinishedSpells(book, history, history)), "");
  const CSpellMatchList next = FindSpellsInProgress(book, history, "");
  ASSERT_EQ(next.spells.size(), 1u);
  EXPECT_EQ(next.spells[0].matched, 4096);
  const HistoryAnalysis both = AnalyzeHistories(book, history, "FF", true);
  EXPECT_TRUE(both.left.cut);
  EXPECT_FALSE(both.right.cut);
}

}  // namespace
}  // namespace kr
