/*
 * Checks what the import takes from a game page: the book of spells, the histories of both hands
 * and the wizards. Tables pair a page with its expected result, and ExpectImport compares the book
 * and the first pair of hands. The same tables, joined by seeded random pages, also go through a
 * reference parser that has to agree with the real one. Further tests pin the limits on spells and
 * wizards, saved HTML pages, the building and naming of custom books, and the line-end conversion
 * that clipboard text is measured against.
 */
#include "kr/battle_import.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kr/html_text.h"
#include "kr/matching.h"
#include "reference_page.h"

namespace kr {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;
using Spells = std::vector<std::pair<std::string, std::string>>;  // gestures, name

// The nine lines of the game's page for duel 812, with their CR LF ends.
constexpr std::string_view kDuel812 =
    "Duel 812, turn 7\r\n"
    "Spellbook for Game 812:\r\n"
    "\r\n"
    "cDPW: Dispel Magic\r\n"
    "SD Magic Missile\r\n"
    "WFP  Cause Light Wounds\r\n"
    "Gestures\r\n"
    "Left: W F P S D\r\n"
    "Right: - > P ? P\r\n";

// The parts of an import that ExpectImport compares. An absent history and an empty one differ:
// std::nullopt means that no key was found, while "" means a key with nothing after it, as "Left:
// \r\n" gives.
struct Expected {
  std::optional<std::string> bookName;  // no book when absent
  Spells spells;                        // in book order
  std::optional<std::string> left;
  std::optional<std::string> right;

  // Lets a case name only the leading parts it has.
  Expected(std::optional<std::string> bookName = {}, Spells spells = {},
           std::optional<std::string> left = {}, std::optional<std::string> right = {})
      : bookName(std::move(bookName)),
        spells(std::move(spells)),
        left(std::move(left)),
        right(std::move(right)) {}
};

// The colon of "cDPW:" is dropped and both spaces before "Cause" are skipped. "Gestures" stands
// alone on its line, so it ends the list instead of becoming a spell. The histories lose their
// spaces, which turns "- > P ? P" into "->P?P".
const Expected kDuel812Result = {
    "Custom (#812)",
    {{"cDPW", "Dispel Magic"}, {"SD", "Magic Missile"}, {"WFP", "Cause Light Wounds"}},
    "WFPSD",
    "->P?P"};

// Copies a book's spells into plain pairs, so that a whole list is compared at once and a failure
// prints both lists.
Spells SpellsOf(const CSpellBook& book) {
  Spells spells;
  for (const SpellView spell : book.spells()) {
    // A freshly imported book has no gestures matched yet. This is an EXPECT because the fatal
    // ASSERT macros return without a value and cannot stand in a function that returns one.
    EXPECT_EQ(spell.matched, 0) << spell.gestures();
    spells.emplace_back(spell.gestures(), spell.name());
  }
  return spells;
}

// Compares the book and the first pair of hands only. The wizard's name, the other wizards and
// tooManySpells are left to the tests that care about them.
void ExpectImport(const BattleImport& got, const Expected& want) {
  // Has to be fatal: were a book present but not expected, the next lines would dereference an
  // empty optional. It leaves only this helper, and the calling test goes on.
  ASSERT_EQ(got.book != nullptr, want.bookName.has_value());
  if (got.book) {
    EXPECT_EQ(got.book->name(), *want.bookName);
    EXPECT_EQ(SpellsOf(*got.book), want.spells);
  }
  EXPECT_EQ(got.leftHistory, want.left);
  EXPECT_EQ(got.rightHistory, want.right);
}

TEST(ParseBattlePage, DuelPageWithThreeSpells) {
  ExpectImport(ParseBattlePage(kDuel812), kDuel812Result);
}

// Without the conversion the bare text would not parse to this result: a book number runs up to
// the next CR, so it would swallow the spells and both hands.
TEST(ParseBattlePage, DuelPageWithBareLineFeedsThroughClipboard) {
  std::string bare(kDuel812);
  std::erase(bare, '\r');
  ExpectImport(ParseBattlePage(ClipboardTextToPage(bare)), kDuel812Result);
}

// One row of the table below. The page is a view of a string literal, which lives as long as the
// program, and a row whose page holds a NUL needs the sv suffix to keep its full length.
struct PageCase {
  const char* what;
  std::string_view page;
  Expected want;
};

// The rows rest on a few rules. Markers are tried by spelling, "SpellBook for Game " first and
// "Spellbook for game " last, so a better spelling wins even when it stands later. The left key is
// searched after the spell list, or from the top without a marker. The right key is searched after
// the left one, and from the top only when there is no left one. Thus "Right: S D" above "Left: W
// F" is not found, yet "Right: P P" above the marker is when no left key follows the list.
const PageCase kPages[] = {
    {"empty page", "", {}},
    {"neither marker nor keys", "Duel 5, turn 2\r\nGestures\r\nW F P\r\n", {}},
    {"hand keys without a marker", "LH:F F P\r\nRH: W S\r\n", {std::nullopt, {}, "FFP", "WS"}},
    {"Left: wins over LH: wherever they stand",
     "LH:SS\r\nLeft: PP\r\nRH:DD\r\n",
     {std::nullopt, {}, "PP", "DD"}},
    {"Right: before Left: leaves the right hand unset",
     "Right: S D\r\nLeft: W F\r\n",
     {std::nullopt, {}, "WF", std::nullopt}},
    {"keys before the marker are not found, but the right key falls back to the top",
     "Left: W W\r\nRight: P P\r\nSpellbook for Game 3\r\nSD Magic Missile\r\nGestures\r\n",
     {"Custom (#3)", {{"SD", "Magic Missile"}}, std::nullopt, "PP"}},
    {"left key after the list, right key only before it",
     "Right: P P\r\nSpellbook for Game 3\r\nSD Magic Missile\r\nGestures\r\nLeft: S\r\n",
     {"Custom (#3)", {{"SD", "Magic Missile"}}, "S", std::nullopt}},
    {"marker is the last thing in the text", "Duel\r\nSpellbook for Game ", {"Custom (#)", {}}},
    {"marker without any entry",
     "SpellBook for Game 4\r\n\r\nGestures\r\n",
     {"Custom (#4)", {}, std::nullopt, std::nullopt}},
    {"colon dropped from the number, the rest kept",
     "Spellbook for Game 5: (turn 3)\r\n",
     {"Custom (#5 (turn 3))", {}}},
    {"variant order beats position",
     "Spellbook for Game 1\r\nSD Magic Missile\r\nend\r\n"
     "SpellBook for Game 2\r\nP Shield\r\nend\r\n",
     {"Custom (#2)", {{"P", "Shield"}}}},
    {"lower-case game in the third variant",
     "Spellbook for Game\r\nSpellBook for game 6\r\nP Shield\r\n",
     {"Custom (#6)", {{"P", "Shield"}}}},
    {"an unclosed list eats the key lines",
     "Spellbook for Game 9\r\nSD Magic Missile\r\nLeft: W F P\r\nRight: S\r\n",
     {"Custom (#9)",
      {{"Left", "W F P"}, {"Right", "S"}, {"SD", "Magic Missile"}},
      std::nullopt,
      "S"}},
    {"colons vanish from token and name",
     "Spellbook for Game 1\r\nc:DPW: Dispel: Magic\r\n",
     {"Custom (#1)", {{"cDPW", "Dispel Magic"}}}},
    {"a token of colons only ends the list",
     "Spellbook for Game 1\r\nP Shield\r\n::: Left: W\r\nSD Magic Missile\r\n",
     {"Custom (#1)", {{"P", "Shield"}}, "W", std::nullopt}},
    {"a tab is no separator",
     "Spellbook for Game 1\r\nSD\tMagic Missile\r\n",
     {"Custom (#1)", {{"SD\tMagic", "Missile"}}}},
    {"a tab before an entry is part of its token",
     "Spellbook for Game 1\r\n\tP Shield\r\n",
     {"Custom (#1)", {{"\tP", "Shield"}}}},
    {"a line feed inside an entry is no separator",
     "Spellbook for Game 1\r\nGestures\nLeft: W\r\nRight: P\r\n",
     {"Custom (#1)", {{"Gestures\nLeft", "W"}, {"Right", "P"}}, std::nullopt, "P"}},
    {"only spaces are skipped between token and name",
     "Spellbook for Game 1\r\nSD \nMagic Missile\r\n",
     {"Custom (#1)", {{"SD", "\nMagic Missile"}}}},
    {"leading spaces of a name dropped, trailing ones kept",
     "Spellbook for Game 1\r\nWFP   Cause Light Wounds  \r\n",
     {"Custom (#1)", {{"WFP", "Cause Light Wounds  "}}}},
    {"a token with trailing spaces alone on its line ends the list",
     "Spellbook for Game 1\r\nP Shield\r\nGestures   \r\nSD Magic Missile\r\n",
     {"Custom (#1)", {{"P", "Shield"}}}},
    {"repeated entries are added again",
     "Spellbook for Game 1\r\nP Shield\r\nP Shield\r\n",
     {"Custom (#1)", {{"P", "Shield"}, {"P", "Shield"}}}},
    {"entries are sorted into book order",
     "Spellbook for Game 1\r\nWFP Cause Light Wounds\r\ncw Magic Mirror\r\nSD Magic Missile\r\n",
     {"Custom (#1)",
      {{"cw", "Magic Mirror"}, {"SD", "Magic Missile"}, {"WFP", "Cause Light Wounds"}}}},
    {"separators before entries include blank lines and leading spaces",
     "Spellbook for Game 1\r\n\r\n\r\n   P Shield\r\n \n SD Magic Missile\r\nend",
     {"Custom (#1)", {{"P", "Shield"}, {"SD", "Magic Missile"}}}},
    {"Left:W is no key", "Left:W\r\nRight: P\r\n", {std::nullopt, {}, std::nullopt, "P"}},
    {"histories keep colons and every byte but spaces",
     "Left: W:F?x\r\nRight: \t- >\r\n",
     {std::nullopt, {}, "W:F?x", "\t->"}},
    {"history at the end of the text without a line end",
     "Left: W\r\nRight: P P",
     {std::nullopt, {}, "W", "PP"}},
    {"present but empty histories", "Left: \r\nRight:    \r\n", {std::nullopt, {}, "", ""}},
    {"bare LF runs a history on to the end of the text",
     "Left: W F\nRight: P\n",
     {std::nullopt, {}, "WF\nRight:P\n", std::nullopt}},
    {"bare LF runs the book number on",
     "Spellbook for Game 7\nSD Magic Missile\nLeft: W\n",
     {"Custom (#7\nSD Magic Missile\nLeft W\n)", {}}},
    {"bare LF runs a spell name on",
     "Spellbook for Game 7\r\nSD Magic Missile\nP Shield\r\nend\r\n",
     {"Custom (#7)", {{"SD", "Magic Missile\nP Shield"}}}},
    {"the name is all bytes up to CR, NUL included",
     "Spellbook for Game 8\r\nP Sh\0ield\r\n"sv,
     {"Custom (#8)", {{"P", "Sh\0ield"s}}}},
    {"Right: wins over RH: wherever they stand",
     "Left: W\r\nRH:P\r\nLeft: F\r\nRight: D\r\n",
     {std::nullopt, {}, "W", "D"}},
    {"a better marker after the hands takes the book, and the hands before it are not found",
     "Spellbook for Game 1\r\nP Shield\r\nGestures\r\nLeft: W\r\nRight: P\r\n"
     "SpellBook for Game 2\r\nSD Magic Missile\r\nGestures\r\n",
     {"Custom (#2)", {{"SD", "Magic Missile"}}, std::nullopt, "P"}},
    {"a better marker inside a spell name",
     "Spellbook for game 1\r\nP Shield of the Spellbook for Game 2 x\r\nSD Magic Missile\r\n",
     {"Custom (#2 x)", {{"SD", "Magic Missile"}}}},
    {"the fourth marker, with the first keys in its list and the right key from the top",
     "Right: S\r\nSpellbook for game 3\r\nLeft: W F\r\nRH: P\r\n",
     {"Custom (#3)", {{"Left", "W F"}, {"RH", "P"}}, std::nullopt, "S"}},
};

TEST(ParseBattlePage, PageCases) {
  for (const PageCase& c : kPages) {
    SCOPED_TRACE(c.what);
    // The trace names the row, since a failure inside ExpectImport would otherwise show only the
    // helper's own line.
    ExpectImport(ParseBattlePage(c.page), c.want);
  }
}

// The name above each pair of hands, and the wizards after the first.
struct WizardCase {
  // The first wizard's name is a plain string because a missing name is reported as "", not as an
  // absent value.
  const char* what;
  std::string_view page;
  std::string wizard;
  std::optional<std::string> left;
  std::optional<std::string> right;
  std::vector<OtherWizard> others;
};

// The search for the next wizard starts after the right hand of the one before, so a wizard
// without a right hand ends it. The name is the last line above the left key that is not blank,
// trimmed: in the first row the line of one space is passed over and "  Quillon \t" becomes
// "Quillon". Lines up to the end of the spell list, or up to the previous wizard's right hand, do
// not count. Long keys win over short ones here too, even when that skips a wizard, as the row
// with "Brim" shows.
const WizardCase kWizardPages[] = {
    {"the duel's two wizards, each named by the last line above its hands",
     "Spellbook for Game 1\r\nP Shield\r\nGestures\r\n\r\nAshfell\r\nLeft: W F\r\n"
     "Right: P S\r\n\r\n  Quillon \t\r\n \r\nLeft: F\r\nRight: D\r\n",
     "Ashfell",
     "WF",
     "PS",
     {{"Quillon", "F", "D"}}},
    {"no line between the list and the key: no name", kDuel812, "", "WFPSD", "->P?P", {}},
    {"the key's own line is no name",
     "Ashfell Left: W\r\nRight: P\r\nQuillon Left: F\r\nRight: D\r\n",
     "",
     "W",
     "P",
     {{"", "F", "D"}}},
    {"a line before the list's end is no name",
     "Ashfell\r\nSpellbook for Game 1\r\nP Shield\r\nGestures\r\nLeft: W\r\nRight: P\r\n",
     "",
     "W",
     "P",
     {}},
    {"without a marker the name may come from the top, trimmed",
     "Duel 5\r\n\r\n\tAshfell: mage \r\nLeft: W\r\n",
     "Ashfell: mage",
     "W",
     std::nullopt,
     {}},
    {"short keys serve the wizards after the first too",
     "LH:W\r\nRH:P\r\nQuillon\r\nLH:F\r\nRH:D\r\n",
     "",
     "W",
     "P",
     {{"Quillon", "F", "D"}}},
    {"a wizard without a right-hand key does not count",
     "Left: W\r\nRight: P\r\nQuillon\r\nLeft: F\r\n",
     "",
     "W",
     "P",
     {}},
    {"a wizard's right-hand key is searched from its left line, past another left key",
     "Left: W\r\nRight: P\r\nQuillon\r\nLeft: F\r\nBrim\r\nLeft: S\r\nRight: D\r\n",
     "",
     "W",
     "P",
     {{"Quillon", "F", "D"}}},
    {"a first wizard without a right hand has no others after it",
     "Left: W\r\nQuillon\r\nLeft: F\r\n",
     "",
     "W",
     std::nullopt,
     {}},
    {"a right hand found from the top is no wizard's",
     "Right: P\r\nLeft: W\r\nSpellbook for Game 1\r\nGestures\r\n",
     "",
     std::nullopt,
     "P",
     {}},
    {"a short key found first gives way to a long key after it, and the name with it",
     "Left: W\r\nRight: P\r\nQuillon\r\nLH:F\r\nRH:D\r\nBrim\r\nLeft: S\r\nRight: C\r\n",
     "",
     "W",
     "P",
     {{"Brim", "S", "C"}}},
    {"a long right-hand key after a short one",
     "Left: W\r\nRight: P\r\nQuillon\r\nLeft: F\r\nRH:D\r\nRight: C\r\n",
     "",
     "W",
     "P",
     {{"Quillon", "F", "C"}}},
};

// Checks the fields that ExpectImport leaves out, along with the hands, and does not look at the
// book.
TEST(ParseBattlePage, Wizards) {
  for (const WizardCase& c : kWizardPages) {
    SCOPED_TRACE(c.what);
    const BattleImport got = ParseBattlePage(c.page);
    EXPECT_EQ(got.wizard, c.wizard);
    EXPECT_EQ(got.leftHistory, c.left);
    EXPECT_EQ(got.rightHistory, c.right);
    EXPECT_EQ(got.others, c.others);
  }
}

TEST(ParseBattlePage, FifteenWizardsAfterTheFirst) {
  std::string page;
  // Makes 18 wizards, 0 to 17. Each right hand is the wizard's own number, so a hand paired with
  // the wrong name would show.
  for (int i = 0; i <= 17; ++i)
    page += "Wizard " + std::to_string(i) + "\r\nLeft: F\r\nRight: " + std::to_string(i) + "\r\n";
  const BattleImport got = ParseBattlePage(page);
  EXPECT_EQ(got.wizard, "Wizard 0");
  // Wizard 0 is the first, which leaves 17 others for a limit of 15, and wizards 16 and 17 are
  // dropped. The check is fatal because front() and back() need a list that is not empty.
  ASSERT_EQ(got.others.size(), kMaxOtherWizards);
  EXPECT_EQ(got.others.front(), (OtherWizard{"Wizard 1", "F", "1"}));
  EXPECT_EQ(got.others.back(), (OtherWizard{"Wizard 15", "F", "15"}));
}

// Random pages of the page's own words, in every order, as the game's page and as clipboard
// text: the reader, which reads each once, gives what the first parser gave.
std::string RandomPage(std::mt19937& random) {
  // The four markers must stay first, because the code below tells a marker by an index under 4.
  // Short scraps such as "book", "S" and "L" can join their neighbours into broken or half-made
  // keys. The last piece needs its sv suffix, without which the NUL would be an empty view.
  static constexpr std::string_view kPieces[] = {
      "SpellBook for Game 1",
      "Spellbook for Game 2:",
      "SpellBook for game 3",
      "Spellbook for game 4",
      "Left: W F P",
      "LH:F F",
      "Right: S D",
      "RH: P",
      "Left: ",
      "Right:",
      "Left:W",
      "Gestures",
      "SD Magic Missile",
      "cDPW: Dispel Magic",
      "WFP  Cause Light Wounds  ",
      ":::",
      "P Shield",
      "Ashfell",
      "  Quillon  ",
      "k",
      "book",
      "Summon Fire Elemental Storm Wall Shield Counter Spell Heavy Wounds",
      "Left: W F P S D > - ? # B c w D p s f F P S W D C",
      "\t",
      " ",
      ":",
      "S",
      "L",
      "R",
      "x",
      "\0"sv};
  // CR LF stands here twice, which makes it one line end in three. The empty end joins two lines
  // into one.
  static constexpr std::string_view kLineEnds[] = {"\r\n", "\r\n", "\n", "\r", "", " "};
  std::string page;
  // Half the pages have few markers, so that their hands are read past the spell list.
  const bool fewMarkers = random() % 2 == 0;
  // Draws 0 to 23 lines, so an empty page is possible, and each line has one to three pieces with
  // nothing between them.
  for (int line = static_cast<int>(random() % 24); line > 0; --line) {
    for (int piece = 1 + static_cast<int>(random() % 3); piece > 0; --piece) {
      std::size_t pick = random() % std::size(kPieces);
      // On a page with few markers, seven marker picks in eight move on to index 4 to 14, which
      // holds the hand keys, "Gestures" and the spell entries. Pick 0 lands on 4 to 11 and pick 3
      // on 7 to 14. The order of the conditions matters: the extra numbers are drawn only for a
      // marker on such a page, and another order would change every page after it.
      if (pick < 4 && fewMarkers && random() % 8 != 0) pick += 4 + random() % 8;
      page += kPieces[pick];
    }
    page += kLineEnds[random() % std::size(kLineEnds)];
  }
  return page;
}

TEST(ParseBattlePage, AgreesWithTheFirstParser) {
  std::vector<std::string> pages;
  for (const PageCase& c : kPages) pages.emplace_back(c.page);
  for (const WizardCase& c : kWizardPages) pages.emplace_back(c.page);
  // The C++ standard fixes the output of mt19937, and the pages use plain remainders rather than
  // library distributions, so a given seed yields the same pages on every platform.
  std::mt19937 random(25);
  for (int i = 0; i < 20000; ++i) pages.push_back(RandomPage(random));
  for (const std::string& page : pages) {
    // Printed with escapes, so that CR, NUL and tabs of a failing page can be read and copied into
    // a table above.
    SCOPED_TRACE(::testing::PrintToString(page));
    // DifferenceBetween gives an empty text when both results agree, and otherwise the failure
    // shows what it returned. The check is fatal, so the first page that differs ends the test
    // instead of flooding the log.
    ASSERT_EQ(reference::DifferenceBetween(ParseBattlePage(page), reference::ParsePage(page)), "");
    // The clipboard reader takes the raw text, while the reference parser gets the converted page.
    // This ties the two public ways in to each other on every page.
    ASSERT_EQ(reference::DifferenceBetween(ParseClipboardText(page),
                                           reference::ParsePage(ClipboardTextToPage(page))),
              "");
  }
}

// Clipboard text is read as the page that ClipboardTextToPage makes of it: its first NUL ends
// it, and a bare LF ends a line.
TEST(ParseClipboardText, NulEndsTheTextAndLineFeedsEndLines) {
  // The NUL cuts before anything is searched: "Spellb\0ook for Game 7" leaves no marker at all,
  // and "SD Magic\0 Missile" leaves a spell named "Magic" that ends with the text.
  const struct {
    std::string_view text;
    Expected want;
    std::string wizard;
  } cases[] = {
      {"Left: W\0\r\nRight: P\r\n"sv, {std::nullopt, {}, "W", std::nullopt}, ""},
      {"Spellbook for Game 7\nSD Magic\0 Missile\nLeft: W\n"sv,
       {"Custom (#7)", {{"SD", "Magic"}}},
       ""},
      {"Spellb\0ook for Game 7\nSD Magic Missile\n"sv, {}, ""},
      {"Duel 7\nAshfell\n\nLeft: W F\nRight: P\n", {std::nullopt, {}, "WF", "P"}, "Ashfell"},
      {"Spellbook for Game 7\nSD Magic Missile\nGestures\nLeft: W\r\nRight: P",
       {"Custom (#7)", {{"SD", "Magic Missile"}}, "W", "P"},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
    const BattleImport got = ParseClipboardText(c.text);
    ExpectImport(got, c.want);
    EXPECT_EQ(got.wizard, c.wizard);
    // The same result has to come from converting first and parsing the page afterwards.
    ExpectImport(ParseBattlePage(ClipboardTextToPage(c.text)), c.want);
  }
}

// A spell list longer than a book may be is refused, counted before any spell is made, and
// nothing else is taken from the page; a better marker after it still wins.
TEST(ParseBattlePage, SpellListLongerThanABookIsRefused) {
  std::string list;
  // The shortest useful entry, six bytes with its line end, keeps this very long list small.
  // Repeated entries are counted each time, so equal ones fill the book as well as different ones
  // would.
  for (std::size_t i = 0; i < kMaxBookSpells; ++i) list += "FP n\r\n";
  const std::string hands = "Gestures\r\nLeft: W\r\nRight: P\r\nQuillon\r\nLeft: F\r\nRight: S\r\n";

  // Exactly at the limit the book is still accepted, and the hands and the second wizard after it
  // are read as usual.
  const BattleImport full = ParseClipboardText("Spellbook for Game 1\r\n" + list + hands);
  EXPECT_FALSE(full.tooManySpells);
  ASSERT_NE(full.book, nullptr);
  EXPECT_EQ(full.book->count(), kMaxBookSpells);
  EXPECT_EQ(full.others.size(), 1u);

  // One entry more than the limit. The hands stay on the page, so their absence from the result
  // comes from the refusal and not from the text.
  const std::string over = "Spellbook for Game 1\r\n" + list + "P Shield\r\n" + hands;
  // The text already has CR LF line ends, so both ways in see the same page and have to refuse it
  // alike.
  for (const BattleImport& got : {ParseClipboardText(over), ParseBattlePage(over)}) {
    EXPECT_TRUE(got.tooManySpells);
    EXPECT_EQ(got.book, nullptr);
    EXPECT_EQ(got.leftHistory, std::nullopt);
    EXPECT_EQ(got.rightHistory, std::nullopt);
    EXPECT_TRUE(got.others.empty());
  }

  // The refused list belongs to a marker that loses to the later "SpellBook for Game 2", so it
  // must not count. The left hand is "D", from after the winning list, and not the "W" that stands
  // before it.
  const BattleImport better =
      ParseBattlePage(over + "SpellBook for Game 2\r\nP Shield\r\nGestures\r\nLeft: D\r\n");
  EXPECT_FALSE(better.tooManySpells);
  ASSERT_NE(better.book, nullptr);
  EXPECT_EQ(better.book->name(), "Custom (#2)");
  EXPECT_EQ(better.book->count(), 1u);
  EXPECT_EQ(better.leftHistory, "D");

  EXPECT_EQ(TooManySpellsReason(), "its spell list holds more than 1,000,000 spells");
}

// Reads a test file whole. Binary mode keeps the line ends as they are on disk, since text mode on
// Windows would turn CR LF into LF. A missing file fails the test with its name and gives an empty
// string.
std::string ReadData(const char* name) {
  std::ifstream file(std::string(KR_TEST_DATA) + "/" + name, std::ios::binary);
  EXPECT_TRUE(file) << name;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A page saved from the browser is HTML; it gives what its copied text gives. Anything else
// is read as copied text.
TEST(ParseSavedPage, HtmlAsItsCopiedText) {
  const std::string html = ReadData("turn7.html");
  const std::string copied = ReadData("turn7.txt");
  // Both facts are needed first: if the HTML were not recognised it would be parsed as copied
  // text, and the comparisons below would not test the HTML path.
  ASSERT_TRUE(LooksLikeHtml(html));
  ASSERT_FALSE(LooksLikeHtml(copied));
  EXPECT_EQ(HtmlToText(html), copied);

  const BattleImport saved = ParseSavedPage(html);
  EXPECT_EQ(reference::DifferenceBetween(saved, ParseClipboardText(copied)), "");
  ExpectImport(saved, {"Custom (#812)",
                       {{"cDPW", "Dispel Magic"},
                        {"PSDF", "Charm Person"},
                        {"SD", "Magic Missile"},
                        {"WFP", "Cause Light Wounds"}},
                       "WFPSD",
                       "->P?P"});
  EXPECT_EQ(saved.wizard, "Ashfell");
  EXPECT_EQ(saved.others, (std::vector<OtherWizard>{{"Quillon", "PS", "cD?"}}));

  // The second text holds a tag, but not at its start, so it still counts as copied text and "<p>"
  // is not removed.
  for (const std::string& text : {std::string(kDuel812), "Duel 812 <p>\r\nLeft: W\r\n"s})
    EXPECT_EQ(reference::DifferenceBetween(ParseSavedPage(text), ParseClipboardText(text)), "");
}

TEST(ParseBattlePage, LargePageKeepsEverySpell) {
  // 100,000 entries in reverse order: a parser or book that is quadratic in the number of
  // spells would make this run for minutes.
  constexpr int kSpells = 100'000;
  std::string page = "Duel 1\r\nSpellbook for Game 1\r\n";
  for (int i = kSpells - 1; i >= 0; --i) {
    // Adding 1,000,000 gives every number seven digits, so that the order of the gestures as text
    // is the order of the numbers. Without it "W10" would sort before "W9", and the first and last
    // names checked below would not be 0 and 99,999.
    page.append("W").append(std::to_string(1'000'000 + i)).append(" Spell number ");
    page.append(std::to_string(i)).append("\r\n");
  }
  page += "Gestures\r\nLeft: W F\r\nRight: P S\r\n";

  const BattleImport got = ParseBattlePage(page);
  // Fatal, because the lines below dereference the book.
  ASSERT_NE(got.book, nullptr);
  ASSERT_EQ(got.book->count(), static_cast<std::size_t>(kSpells));
  EXPECT_EQ(got.book->spells().front().name(), "Spell number 0");
  EXPECT_EQ(got.book->spells().back().name(), "Spell number " + std::to_string(kSpells - 1));
  EXPECT_EQ(got.leftHistory, "WF");
  EXPECT_EQ(got.rightHistory, "PS");
}

// The book is named after the number and holds copies of the spells, in their order.
TEST(CreateCustomBook, NamesTheBookAfterTheNumber) {
  const struct {
    std::string_view number;
    const char* name;
  } cases[] = {
      {"812", "Custom (#812)"}, {"", "Custom (#)"}, {"5 (turn 3)", "Custom (#5 (turn 3))"}};
  for (const auto& c : cases) {
    // Given in the wrong order on purpose of the checks below: "WFP" comes in first, but the book
    // puts "SD" at index 0.
    std::vector<std::pair<std::string, std::string>> spells = {{"WFP", "Cause Light Wounds"},
                                                               {"SD", "Magic Missile"}};
    // The book asks for its spells by index, from 0 up to the count it was given, and needs no
    // container of its own from the caller.
    const auto book = CreateCustomBook(c.number, spells.size(), [&spells](std::size_t i) {
      return SpellTexts{spells[i].first, spells[i].second};
    });
    // Destroys the source strings before the book is read, so a book that merely pointed at them
    // would fail here.
    spells.clear();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->name(), c.name);
    ASSERT_EQ(book->count(), 2u);
    EXPECT_EQ(book->spells()[0].text(), "SD - Magic Missile");
    EXPECT_EQ(book->spells()[1].text(), "WFP - Cause Light Wounds");
    // And back from the name to the number.
    EXPECT_EQ(CustomBookNumber(book->name()), c.number);
  }
  // With a count of 0 there is no spell to ask for, so an empty function is accepted and never
  // called.
  EXPECT_EQ(CreateCustomBook("1", 0, nullptr)->count(), 0u);
}

TEST(CustomBookNumber, OnlyOfCustomBooksNames) {
  // A name needs the exact start "Custom (#" and a closing bracket at its end. Letter case counts,
  // and so does a leading space.
  for (const std::string_view name : {"KR Standard", "Hexbinders", "", "Custom (#", "Custom (#812",
                                      "custom (#812)", "Custom #812)", " Custom (#812)"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(CustomBookNumber(name), std::nullopt);
  }
  // A number with brackets of its own keeps them.
  EXPECT_EQ(CustomBookNumber("Custom (#5 (turn 3))"), "5 (turn 3)");
  // Only the last bracket closes the name, so a number may itself be a bracket: taking "Custom (#"
  // and the final ")" from "Custom (#))" leaves ")".
  EXPECT_EQ(CustomBookNumber("Custom (#))"), ")");
}

TEST(ClipboardTextToPage, LineEndsAndNul) {
  // A CR is added only before an LF that does not already follow one, and a lone CR stays as it
  // is. So "a\n\r" becomes "a\r\n\r", while "\r\r\n" is unchanged. Text that has been converted
  // once passes through unchanged the next time.
  const struct {
    std::string_view text;
    std::string_view page;
  } cases[] = {
      {"", ""},
      {"a\nb", "a\r\nb"},
      {"\n", "\r\n"},
      {"\n\n", "\r\n\r\n"},
      {"a\r\nb\r\n", "a\r\nb\r\n"},
      {"a\rb\r", "a\rb\r"},
      {"\r\r\n", "\r\r\n"},
      {"a\n\r", "a\r\n\r"},
      {"a\r\n\nb\n", "a\r\n\r\nb\r\n"},
      {"x\ty \n", "x\ty \r\n"},
      {"ab\0cd\n"sv, "ab"},
      {"\0\n"sv, ""},
      {"a\n\0b\n"sv, "a\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(ClipboardTextToPage(c.text), c.page);
  }
}

}  // namespace
}  // namespace kr
