/*
 * Checks the list of notice parts worked out for a pasted page, and the game number read from a
 * spell book's name. The page cases start from clipboard text, so the real parser runs first and
 * its book, two histories and count of other wizards are what PageParts gets; a change in the
 * parser can fail them too. The number cases hand a name straight to GameNumber, with no page
 * involved.
 */
#include "kr/page_summary.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "kr/battle_import.h"

namespace kr {
namespace {

using namespace std::string_literals;

// Three spells in three layouts: a colon, one space or two spaces after the gestures. The last
// line has a single word and no name after it, so it is not a spell and the cases expect a count
// of 3.
constexpr std::string_view kBook812 =
    "Spellbook for Game 812:\r\n\r\ncDPW: Dispel Magic\r\nSD Magic Missile\r\n"
    "WFP  Cause Light Wounds\r\nGestures\r\n";

std::vector<PagePart> PartsOf(const std::string& text) {
  const BattleImport page = ParseClipboardText(text);
  return PageParts(page.book.get(), page.leftHistory, page.rightHistory, page.others.size());
}

// Which parts a notice names, in which order, with which numbers, for what a page holds.
TEST(PageParts, NameTheBookTheHistoriesAndTheOtherWizards) {
  // Fields that a case leaves out keep their defaults. In the duel, "- > P ? P" gives right = 5:
  // the dash, the > and the ? each take a turn.
  const struct {
    const char* name;
    std::string page;
    std::vector<PagePart> parts;
  } cases[] = {
      {"a duel",
       std::string(kBook812) + "Left: W F P S D\r\nRight: - > P ? P\r\n",
       {{.text = PageText::Book, .count = 3},
        {.text = PageText::Histories, .count = 5, .left = 5, .right = 5}}},
      // The more turns of the two pick the plural form, whichever hand has them.
      {"a longer left history",
       "Left: W W P\r\nRight: S\r\n",
       {{.text = PageText::NoBook},
        {.text = PageText::Histories, .count = 3, .left = 3, .right = 1}}},
      {"a longer right history",
       "Left: S D\r\nRight: W W P\r\n",
       {{.text = PageText::NoBook},
        {.text = PageText::Histories, .count = 3, .left = 2, .right = 3}}},
      // A full stop and an illegal character take no turn.
      {"a left history only",
       "LH:W . x\r\n",
       {{.text = PageText::NoBook}, {.text = PageText::LeftHistory, .count = 1}}},
      {"a right history only",
       "Turn 3\r\nRH: W S\r\n",
       {{.text = PageText::NoBook}, {.text = PageText::RightHistory, .count = 2}}},
      // The whole history, not the part of it that an analysis reads.
      {"a history longer than a field keeps",
       "Left: " + std::string(5000, 'S') + "\r\n",
       {{.text = PageText::NoBook}, {.text = PageText::LeftHistory, .count = 5000}}},
      {"a book without a spell",
       "Spellbook for Game 9:\r\nGestures\r\n",
       {{.text = PageText::EmptyBook}, {.text = PageText::NoHistory}}},
      {"three wizards",
       std::string(kBook812) +
           "Ann\r\nLeft: W\r\nRight: S\r\nBob\r\nLeft: P\r\nRight: D\r\nCy\r\nLeft: F\r\n"
           "Right: F\r\n",
       {{.text = PageText::Book, .count = 3},
        {.text = PageText::Histories, .count = 1, .left = 1, .right = 1},
        {.text = PageText::OtherWizards, .count = 2}}},
      {"no page",
       "hello, see you next turn",
       {{.text = PageText::NoBook}, {.text = PageText::NoHistory}}},
  };
  for (const auto& c : cases) EXPECT_EQ(PartsOf(c.page), c.parts) << c.name;
}

TEST(GameNumber, IsACustomBooksNumberOfDigitsAlone) {
  // The number stays text, so leading zeros survive; blanks around the digits are dropped, but one
  // between them refuses the name.
  const struct {
    std::string name;
    std::optional<std::string> number;
  } cases[] = {
      {"Custom (#812)", "812"},
      {"Custom (# 812  )", "812"},
      {"Custom (#0042)", "0042"},
      {"Custom (#" + std::string(10, '7') + ")", std::string(10, '7')},
      {"Custom (#" + std::string(11, '7') + ")", std::nullopt},  // longer than shown
      {"Custom (#5 (turn 3))", std::nullopt},
      {"Custom (#8 12)", std::nullopt},
      {"Custom (#-812)", std::nullopt},
      {"Custom (#)", std::nullopt},
      {"Custom (#   )", std::nullopt},
      {"KR Standard", std::nullopt},
      {"Custom (#812", std::nullopt},
  };
  for (const auto& c : cases) {
    // At most 10 digits are accepted: ten sevens pass, eleven give nullopt rather than a shortened
    // number.
    const std::optional<std::string_view> number = GameNumber(c.name, 10);
    EXPECT_EQ(number ? std::optional<std::string>(*number) : std::nullopt, c.number) << c.name;
  }
}

}  // namespace
}  // namespace kr
