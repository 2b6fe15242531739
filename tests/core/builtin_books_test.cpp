/*
 * Checks the four built-in spell books against one table that gives every spell's place in each
 * book. The first test turns a table column into a list by position and compares the book with it
 * entry by entry, so a missing, extra or moved spell fails. The other tests cover creation: the
 * kind decides the name, a kind outside the four gives null, and two calls give two separate
 * books.
 */
#include "kr/builtin_books.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace kr {
namespace {

// Gestures and name identify a row only together: WDDc stands for two spells, and Counter Spell is
// cast by both WPP and WWS.
struct Row {
  const char* gestures;
  const char* name;
  // Position in "KR Standard", "KR Classic", "KR NoMonsters", "Hexbinders"; 0: not held.
  std::array<int, 4> position;
};

// Positions count from 1 and run without a gap down each column, so taking a spell out of one book
// means renumbering the later rows of that column. Raise Dead, for example, is 0 in the last
// column, and Poison after it takes 14 there, right behind Delay Effect's 13.
const Row kTable[] = {
    {"cDPW", "Dispel Magic", {1, 1, 1, 1}},
    {"cSWPP", "Summon Fire Elemental", {0, 2, 0, 0}},
    {"cSWWS", "Summon Ice Elemental", {2, 3, 2, 2}},
    {"cw", "Magic Mirror", {3, 4, 3, 3}},
    {"cWSSW", "Summon Fire Elemental", {4, 0, 4, 4}},
    {"DFFDD", "Lightning Bolt", {5, 5, 5, 5}},
    {"DFPW", "Cure Heavy Wounds", {6, 6, 6, 6}},
    {"DFW", "Cure Light Wounds", {7, 7, 7, 7}},
    {"DFWFd", "Blindness", {0, 0, 0, 8}},
    {"DPP", "Amnesia", {8, 8, 8, 9}},
    {"DSF", "Confusion", {9, 9, 9, 10}},
    {"DSFFFc", "Disease", {10, 10, 10, 11}},
    {"DWFFd", "Blindness", {11, 11, 11, 12}},
    {"DWSSSP", "Delay Effect", {12, 12, 12, 13}},
    {"DWWFWc", "Raise Dead", {13, 13, 13, 0}},
    {"DWWFWD", "Poison", {14, 14, 14, 14}},
    {"FFF", "Paralysis (C->F, S->D, W->P)", {15, 15, 15, 15}},
    {"FPSFW", "Summon Troll", {16, 16, 0, 16}},
    {"FSSDD", "Fireball", {17, 17, 16, 17}},
    {"P", "Shield", {18, 18, 17, 18}},
    {"PDWP", "Remove Enchantment", {19, 19, 18, 19}},
    {"PPws", "Invisibility", {20, 20, 19, 20}},
    {"PSDD", "Charm Monster", {21, 21, 0, 21}},
    {"PSDF", "Charm Person", {22, 22, 20, 22}},
    {"PSFW", "Summon Ogre", {23, 23, 0, 23}},
    {"PWPFSSSD", "Finger Of Death", {24, 24, 21, 24}},
    {"PWPWWc", "Haste", {25, 25, 22, 25}},
    {"SD", "Magic Missile", {26, 26, 23, 26}},
    {"SFW", "Summon Goblin", {27, 27, 0, 27}},
    {"SPFP", "Anti Spell", {28, 28, 24, 28}},
    {"SPFPSDW", "Permanency", {29, 29, 25, 29}},
    {"SPPc", "Time Stop", {30, 30, 26, 30}},
    {"SPPFD", "Time Stop", {31, 0, 27, 31}},
    {"SSFP", "Resist Cold", {32, 31, 28, 32}},
    {"SWD", "Fear (no C, D, F or S)", {33, 32, 29, 33}},
    {"SWWc", "Fire Storm", {34, 33, 30, 34}},
    {"WDDc", "Clap of Lightning (+)", {0, 0, 0, 35}},
    {"WDDc", "Lightning Bolt (+)", {35, 34, 31, 0}},
    {"WFP", "Cause Light Wounds", {36, 35, 32, 36}},
    {"WFPSFW", "Summon Giant", {37, 36, 0, 37}},
    {"WPFD", "Cause Heavy Wounds", {38, 37, 33, 38}},
    {"WPP", "Counter Spell", {39, 38, 34, 39}},
    {"WSSc", "Ice Storm", {40, 39, 35, 40}},
    {"WWFP", "Resist Heat", {41, 40, 36, 41}},
    {"WWP", "Protection", {42, 41, 37, 42}},
    {"WWS", "Counter Spell", {43, 42, 38, 43}},
};

TEST(BuiltInBooks, HoldExactlyTheTableInItsOrder) {
  const std::size_t sizes[] = {43, 42, 38, 43};
  // The column indexes the sizes, kBuiltInBooks and each row's positions alike, so all of them
  // must keep the books in the same order.
  for (std::size_t column = 0; column < 4; ++column) {
    const BuiltInBookInfo& info = kBuiltInBooks[column];
    SCOPED_TRACE(std::string(info.name));
    auto book = CreateBuiltInBook(info.kind);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->name(), info.name);
    // Fatal on a mismatch, because the loop below indexes spells() up to this size.
    ASSERT_EQ(book->count(), sizes[column]);
    // PWPFSSSD, with eight gestures, is in all four columns, and no row is longer.
    EXPECT_EQ(book->LongestSpell(), 8);
    // Position 1 goes to index 0. A slot that no row fills stays null and ends the test below, and
    // at() throws for a position beyond the book's size.
    std::vector<const Row*> expected(sizes[column], nullptr);
    for (const Row& row : kTable)
      if (row.position[column] > 0) expected.at(row.position[column] - 1) = &row;
    for (std::size_t i = 0; i < sizes[column]; ++i) {
      ASSERT_NE(expected[i], nullptr) << i;
      const SpellView spell = book->spells()[i];
      EXPECT_EQ(spell.gestures(), expected[i]->gestures) << "position " << i + 1;
      EXPECT_EQ(spell.name(), expected[i]->name) << "position " << i + 1;
      EXPECT_EQ(spell.matched, 0);
    }
  }
}

TEST(BuiltInBooks, KindsAndNames) {
  const struct {
    BuiltInBook kind;
    const char* name;
  } cases[] = {{BuiltInBook::Standard, "KR Standard"},
               {BuiltInBook::Classic, "KR Classic"},
               {BuiltInBook::NoMonsters, "KR NoMonsters"},
               {BuiltInBook::Hexbinders, "Hexbinders"}};
  for (const auto& c : cases) {
    auto book = CreateBuiltInBook(c.kind);
    ASSERT_NE(book, nullptr) << c.name;
    EXPECT_EQ(book->name(), c.name);
  }
  // A value outside the four names no book.
  EXPECT_EQ(CreateBuiltInBook(static_cast<BuiltInBook>(4)), nullptr);
  EXPECT_EQ(CreateBuiltInBook(static_cast<BuiltInBook>(255)), nullptr);
}

TEST(BuiltInBooks, EveryCallBuildsAFreshBook) {
  auto first = CreateBuiltInBook(BuiltInBook::Hexbinders);
  auto second = CreateBuiltInBook(BuiltInBook::Hexbinders);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first.get(), second.get());
  // Destroys the first book before the second is read, so the second has to stand without it.
  first.reset();
  ASSERT_EQ(second->count(), 43u);
  // Index 7 is position 8, and index 34 below is position 35. Hexbinders alone holds these two
  // rows, so they also show that the right kind was built.
  EXPECT_EQ(second->spells()[7].gestures(), "DFWFd");
  EXPECT_EQ(second->spells()[34].name(), "Clap of Lightning (+)");
}

}  // namespace
}  // namespace kr
