/*
 * Checks how a pasted game page becomes a spell book and two gesture histories. The parser tests
 * feed a page to ParseBattlePage, and all but the large one hand the result to ExpectImport, which
 * flattens the book with SpellsOf and compares it with an Expected. Only CR ends a line for the
 * parser, so text with bare line feeds has to go through ClipboardTextToPage first; several table
 * rows pin down what happens when it doesn't. The book's naming and the line-end conversion are
 * also tested alone.
 */
#include "kr/battle_import.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// An absent history and an empty one are different results: nullopt means the key was not found,
// "" means it was found with nothing but spaces after it.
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

// "cDPW:" loses its colon, the two spaces after "WFP" count as one gap, and "Gestures", having no
// name after it, ends the list. Histories lose their spaces, so "- > P ? P" becomes "->P?P".
const Expected kDuel812Result = {
    "Custom (#812)",
    {{"cDPW", "Dispel Magic"}, {"SD", "Magic Missile"}, {"WFP", "Cause Light Wounds"}},
    "WFPSD",
    "->P?P"};

// Copies gestures and names into strings so that whole books compare with one ==. A freshly
// imported book must have no gestures matched yet, hence the check on each spell.
Spells SpellsOf(const CSpellBook& book) {
  Spells spells;
  for (const SpellView spell : book.spells()) {
    EXPECT_EQ(spell.matched, 0) << spell.gestures();
    spells.emplace_back(spell.gestures(), spell.name());
  }
  return spells;
}

void ExpectImport(const BattleImport& got, const Expected& want) {
  // Must be fatal: if only one side had a book, the code below would dereference an empty bookName
  // or skip the comparison. It returns from this helper only, so the caller carries on.
  ASSERT_EQ(got.book != nullptr, want.bookName.has_value());
  if (got.book) {
    EXPECT_EQ(got.book->name, *want.bookName);
    EXPECT_EQ(SpellsOf(*got.book), want.spells);
  }
  EXPECT_EQ(got.leftHistory, want.left);
  EXPECT_EQ(got.rightHistory, want.right);
}

TEST(ParseBattlePage, DuelPageWithThreeSpells) {
  ExpectImport(ParseBattlePage(kDuel812), kDuel812Result);
}

TEST(ParseBattlePage, DuelPageWithBareLineFeedsThroughClipboard) {
  std::string bare(kDuel812);
  // Leaves bare line feeds, which the conversion must turn back into CR LF to give the same result
  // as the original page.
  std::erase(bare, '\r');
  ExpectImport(ParseBattlePage(ClipboardTextToPage(bare)), kDuel812Result);
}

struct PageCase {
  const char* what;
  std::string_view page;
  Expected want;
};

// The rows fix the search order. The right key is looked for after the left one, or from the top
// when no left key was found: "Right: S D" before "Left: W F" stays unset, yet "Right: P P" before
// the marker is found if no left key follows the list. The "SpellBook for Game" spelling is tried
// before "Spellbook for Game", so game 2 wins although game 1 stands first. Book order is not byte
// order, which would put "SD" before "cw". The row with a NUL needs its sv suffix, or the page
// would stop at the NUL.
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
};

TEST(ParseBattlePage, PageCases) {
  for (const PageCase& c : kPages) {
    // Adds the row's description to a failure, as the checks themselves sit in the shared helper.
    SCOPED_TRACE(c.what);
    ExpectImport(ParseBattlePage(c.page), c.want);
  }
}

TEST(ParseBattlePage, LargePageKeepsEverySpell) {
  // 100,000 entries in reverse order: a parser or book that is quadratic in the number of
  // spells would make this run for minutes.
  constexpr int kSpells = 100'000;
  std::string page = "Duel 1\r\nSpellbook for Game 1\r\n";
  for (int i = kSpells - 1; i >= 0; --i) {
    // Adding 1,000,000 gives every number seven digits, so text order equals number order:
    // W1000000 sorts first and W1099999 last. Without it, W10 would sort before W2.
    page.append("W").append(std::to_string(1'000'000 + i)).append(" Spell number ");
    page.append(std::to_string(i)).append("\r\n");
  }
  // "Gestures" has to close the list here, or the "Left:" and "Right:" lines would be read as two
  // more spells.
  page += "Gestures\r\nLeft: W F\r\nRight: P S\r\n";

  const BattleImport got = ParseBattlePage(page);
  ASSERT_NE(got.book, nullptr);
  // Fatal, because front() and back() below need a book that isn't empty.
  ASSERT_EQ(got.book->count(), static_cast<std::size_t>(kSpells));
  EXPECT_EQ(got.book->spells().front().name(), "Spell number 0");
  EXPECT_EQ(got.book->spells().back().name(), "Spell number " + std::to_string(kSpells - 1));
  EXPECT_EQ(got.leftHistory, "WF");
  EXPECT_EQ(got.rightHistory, "PS");
}

// The number is taken as it stands, even empty or with text after it. The book starts without
// spells; the parser's entries come later.
TEST(CreateCustomBook, NamesTheBookAfterTheNumber) {
  const struct {
    std::string_view number;
    const char* name;
  } cases[] = {
      {"812", "Custom (#812)"}, {"", "Custom (#)"}, {"5 (turn 3)", "Custom (#5 (turn 3))"}};
  for (const auto& c : cases) {
    const auto book = CreateCustomBook(c.number);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->name, c.name);
    EXPECT_EQ(book->count(), 0u);
  }
}

// A line feed gains a CR unless one stands right before it, so "a\r\n\nb\n" becomes
// "a\r\n\r\nb\r\n" and existing CR LF pairs are not doubled. A lone CR stays as it is. The first
// NUL ends the text, as in "ab\0cd\n", which gives "ab"; those rows need the sv suffix to carry
// the bytes past the NUL.
TEST(ClipboardTextToPage, LineEndsAndNul) {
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
    // Prints the input with escapes, so that CR, LF and NUL can be seen in the trace.
    SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(ClipboardTextToPage(c.text), c.page);
  }
}

}  // namespace
}  // namespace kr
