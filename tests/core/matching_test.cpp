#include "kr/matching.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "example_book.h"
#include "kr/builtin_books.h"
#include "kr/gestures.h"

namespace kr {
namespace {

// "3 WFP; 1 P" style summary of a list.
std::string Summary(const CSpellMatchList& list) {
  std::string out;
  for (const CSpell& spell : list.spells) {
    if (!out.empty()) out += "; ";
    out += std::to_string(spell.matched) + " " + spell.gestures;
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
    // Further rules.
    {"FFF", "SSS", "3 FFF", "2 FFF; 1 FSSDD"},
    {"fff", "sss", "3 FFF", "2 FFF; 1 FSSDD"},  // case carries no meaning in a history
    {"F.F-F", "", "", "1 FFF; 1 FSSDD"},        // dropped characters take no turn
    {"", "", "", ""},
    {"??", "??", "2 cw; 2 SD; 1 P", "2 FFF; 2 FSSDD; 2 PPws; 2 WFP; 2 WFPSFW; 1 cw; 1 SD"},
    {"PP?", "FFP", "", "1 FFF; 1 FSSDD; 1 SD; 1 WFP; 1 WFPSFW"},  // "?" is no P beside a P
    {"PPW", "FF?", "", "3 PPws; 1 WFP; 1 WFPSFW"},        // the other hand's "?" makes the w
    {"WFPSFWWFP", "", "3 WFP; 1 P", "3 WFPSFW; 1 PPws"},  // only the end counts
};

TEST(Matching, WorkedExamples) {
  const CSpellBook book = testing::MakeExampleBook();
  for (const Example& e : kExamples) {
    SCOPED_TRACE(std::string(e.hand) + " / " + e.other);
    const CSpellMatchList finished = FindFinishedSpells(book, e.hand, e.other);
    const CSpellMatchList inProgress = FindSpellsInProgress(book, e.hand, e.other);
    EXPECT_EQ(Summary(finished), e.finished);
    EXPECT_EQ(Summary(inProgress), e.inProgress);
    EXPECT_EQ(finished.count, book.count());
    EXPECT_EQ(inProgress.count, book.count());
  }
}

std::string Summary(const std::vector<SpellMatch>& matches) {
  std::string out;
  for (const SpellMatch& match : matches) {
    if (!out.empty()) out += "; ";
    out += std::to_string(match.matched) + " " + match.spell->gestures;
  }
  return out;
}

// The refresh's one-pass analysis gives both hands' lists exactly as the find operations do.
TEST(Matching, AnalyzeHistoriesGivesTheListsOfBothHands) {
  const CSpellBook book = testing::MakeExampleBook();
  for (const Example& e : kExamples) {
    SCOPED_TRACE(std::string(e.hand) + " / " + e.other);
    const HistoryAnalysis both = AnalyzeHistories(book, e.hand, e.other, true);
    EXPECT_EQ(Summary(both.left.finished), e.finished);
    EXPECT_EQ(Summary(both.left.next), e.inProgress);
    EXPECT_EQ(Summary(both.right.finished), Summary(FindFinishedSpells(book, e.other, e.hand)));
    EXPECT_EQ(Summary(both.right.next), Summary(FindSpellsInProgress(book, e.other, e.hand)));
    EXPECT_EQ(both.right.history, NormalizeGestures(e.other));
    EXPECT_EQ(both.right.otherHistory, NormalizeGestures(e.hand));
    const HistoryAnalysis nextOnly = AnalyzeHistories(book, e.hand, e.other, false);
    EXPECT_TRUE(nextOnly.left.finished.empty());
    EXPECT_TRUE(nextOnly.right.finished.empty());
    EXPECT_EQ(Summary(nextOnly.left.next), e.inProgress);
  }
}

TEST(Matching, ListsKeepNormalizedHistoriesAndCopies) {
  const CSpellBook book = testing::MakeExampleBook();
  CSpellMatchList list = FindFinishedSpells(book, "sw.fp", "s s d");
  EXPECT_EQ(list.history, "SWFP");
  EXPECT_EQ(list.otherHistory, "SSD");
  ASSERT_EQ(list.spells.size(), 2u);
  EXPECT_EQ(list.spells[0].name, "Cause Light Wounds");
  EXPECT_EQ(book.spells()[6].matched, 0);  // the book's own spell is untouched
}

TEST(Matching, EmptyBookAndOnlyTheEndCounts) {
  CSpellBook empty;
  const CSpellMatchList none = FindSpellsInProgress(empty, "FFF", "SSS");
  EXPECT_EQ(none.count, 0u);
  EXPECT_TRUE(none.spells.empty());

  // Anything before the last LongestSpell turns changes neither list.
  auto standard = CreateBuiltInBook(cmd::ID_BOOK_STANDARD);
  const std::string tail = "SWWFPS";
  const std::string otherTail = "DSSDDP";
  for (const std::string& prefix :
       {std::string(), std::string("??"), std::string("WPFDCwsD?#"), std::string(5000, '?')}) {
    const std::string hand = prefix + "FF" + tail, other = prefix + "SS" + otherTail;
    EXPECT_EQ(Summary(FindSpellsInProgress(*standard, hand, other)),
              Summary(FindSpellsInProgress(*standard, "FF" + tail, "SS" + otherTail)));
    EXPECT_EQ(Summary(FindFinishedSpells(*standard, hand, other)),
              Summary(FindFinishedSpells(*standard, "FF" + tail, "SS" + otherTail)));
  }
}

TEST(Matching, SameNamesAndGesturesMatchIndependently) {
  CSpellBook book;
  book.AddSpell(CSpell("WPP", "Counter Spell"));
  book.AddSpell(CSpell("WWS", "Counter Spell"));
  book.AddSpell(CSpell("WDDc", "Lightning Bolt (+)"));
  book.AddSpell(CSpell("WDDc", "Clap of Lightning (+)"));
  EXPECT_EQ(Summary(FindSpellsInProgress(book, "W", "")), "1 WDDc; 1 WDDc; 1 WPP; 1 WWS");
  const CSpellMatchList finished = FindFinishedSpells(book, "WDDC", "FFFC");
  ASSERT_EQ(finished.spells.size(), 2u);
  EXPECT_EQ(finished.spells[0].name, "Clap of Lightning (+)");
  EXPECT_EQ(finished.spells[1].name, "Lightning Bolt (+)");
}

// The two-handed turn lies before the other history begins: never made.
TEST(Matching, TwoHandedGestureBeforeTheOtherHistory) {
  const CSpellBook book = testing::MakeExampleBook();
  for (const char* other : {"", "W", "?"}) {
    EXPECT_EQ(Summary(FindFinishedSpells(book, "CW", other)), "") << other;
    EXPECT_EQ(Summary(FindFinishedSpells(book, "?W", other)), "") << other;
  }
}

}  // namespace
}  // namespace kr
