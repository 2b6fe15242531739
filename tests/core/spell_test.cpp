#include "kr/spell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace kr {
namespace {

struct Pair {
  std::string gestures;
  std::string name;
};

std::vector<Pair> Contents(const CSpellBook& book) {
  std::vector<Pair> out;
  for (const SpellView spell : book.spells())
    out.push_back({std::string(spell.gestures()), std::string(spell.name())});
  return out;
}

// gestures + " - " + name, joined here from the two parts.
std::string Joined(SpellView spell) {
  return std::string(spell.gestures()) + " - " + std::string(spell.name());
}

// "matched:gestures - name".
std::string Key(SpellView spell) { return std::to_string(spell.matched) + ":" + Joined(spell); }

std::vector<std::string> Keys(const CSpellBook& book) {
  std::vector<std::string> keys;
  for (const SpellView spell : book.spells()) keys.push_back(Key(spell));
  return keys;
}

// The reference: append, then the stable exchange sort after every append.
std::vector<std::string> ExchangeSortedKeys(const std::vector<CSpell>& added) {
  std::vector<CSpell> spells;
  for (const CSpell& spell : added) {
    spells.push_back(spell);
    bool exchanged = true;
    while (exchanged) {
      exchanged = false;
      for (std::size_t i = 0; i + 1 < spells.size(); ++i)
        if (spells[i].CompareSpells(spells[i + 1]) > 0) {
          std::swap(spells[i], spells[i + 1]);
          exchanged = true;
        }
    }
  }
  std::vector<std::string> keys;
  for (const CSpell& spell : spells) keys.push_back(Key(spell));
  return keys;
}

TEST(CompareSpells, OrdersPairs) {
  const struct {
    CSpell first, second;
  } cases[] = {
      {{"SPFP", "Anti Spell"}, {"SPFPSDW", "Permanency"}},
      {{"DFW", "Cure Light Wounds"}, {"DFWFd", "Blindness"}},
      {{"SPPc", "Time Stop"}, {"SPPFD", "Time Stop"}},
      {{"cDPW", "Dispel Magic"}, {"cSWWS", "Summon Ice Elemental"}},
      {{"cSWWS", "Summon Ice Elemental"}, {"cw", "Magic Mirror"}},
      {{"cw", "Magic Mirror"}, {"cWSSW", "Summon Fire Elemental"}},
      {{"WDDc", "Clap of Lightning (+)"}, {"WDDc", "Lightning Bolt (+)"}},
      // More matched gestures win over the key.
      {{"WWS", "Counter Spell", 3}, {"cDPW", "Dispel Magic", 2}},
      // Only A-Z fold: "_" (0x5F) lies between "Z" and "a", bytes above 0x7F are unsigned.
      {{"A_", "x"}, {"Ab", "x"}},
      {{"A_", "x"}, {"AZ", "x"}},  // folded "z" is above "_"
      {{"A", "z"}, {"A", "\xC3\xA9"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Key(c.first) + " / " + Key(c.second));
    EXPECT_LT(c.first.CompareSpells(c.second), 0);
    EXPECT_GT(c.second.CompareSpells(c.first), 0);
  }
}

TEST(CompareSpells, EqualAfterFoldingAndMatchedDifference) {
  EXPECT_EQ(CSpell("cw", "Magic Mirror").CompareSpells(CSpell("CW", "MAGIC MIRROR")), 0);
  // The result on unequal counts is the other's count minus this one's.
  EXPECT_EQ(CSpell("P", "Shield", 1).CompareSpells(CSpell("P", "Shield", 4)), 3);
  EXPECT_EQ(CSpell("P", "Shield", 4).CompareSpells(CSpell("P", "Shield", 1)), -3);
  // A difference beyond 32 bits is held at its bound, and keeps its sign.
  EXPECT_EQ(CSpell("P", "Shield", INT32_MIN).CompareSpells(CSpell("P", "Shield", INT32_MAX)),
            INT32_MAX);
  EXPECT_EQ(CSpell("P", "Shield", INT32_MAX).CompareSpells(CSpell("P", "Shield", INT32_MIN)),
            INT32_MIN);
  // The key is gestures + " - " + name: "AB - z" sorts after "A - a" although "z" > "a".
  EXPECT_GT(CSpell("AB", "z").CompareSpells(CSpell("A", "a")), 0);
}

// The comparison reads the spell's one text; it must agree with the plain folded comparison of
// gestures + " - " + name joined from the parts, prefixes and odd bytes included.
TEST(CompareSpells, AgreesWithComparingTheBuiltKeys) {
  const auto folded = [](std::string key) {
    for (char& c : key)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return key;
  };
  const char alphabet[] = {'a', 'A', 'b', 'Z', 'z', ' ', '-', '_', '\xE9', '\x01'};
  std::mt19937 random(3);
  const auto word = [&] {
    std::string w(random() % 4, ' ');
    for (char& c : w) c = alphabet[random() % std::size(alphabet)];
    return w;
  };
  for (int i = 0; i < 20000; ++i) {
    const CSpell a(word(), word()), b(word(), word());
    const std::string ka = folded(Joined(a));
    const std::string kb = folded(Joined(b));
    const int expected = ka == kb ? 0 : (ka < kb ? -1 : 1);  // std::string compares unsigned
    const int actual = a.CompareSpells(b);
    ASSERT_EQ((actual > 0) - (actual < 0), expected)
        << '"' << a.gestures() << "\" \"" << a.name() << "\" vs \"" << b.gestures() << "\" \""
        << b.name() << '"';
  }
}

// The book of `spells`, made through the builder.
CSpellBook BookOf(const std::vector<CSpell>& spells, std::string name = {}) {
  CSpellBook::Builder book(std::move(name));
  for (const CSpell& spell : spells) book.AddSpell(spell);
  return book.Build();
}

TEST(CSpellBook, EmptyBook) {
  const CSpellBook books[] = {CSpellBook(), CSpellBook::Builder().Build()};
  for (const CSpellBook& book : books) {
    EXPECT_EQ(book.count(), 0u);
    EXPECT_TRUE(book.spells().empty());
    EXPECT_EQ(book.LongestSpell(), 0);
    EXPECT_TRUE(book.name().empty());
  }
  EXPECT_EQ(CSpellBook::Builder("Named").Build().name(), "Named");
}

TEST(CSpellBook, LongestSpellCountsCharacters) {
  const struct {
    std::vector<CSpell> spells;
    std::int32_t longest;
  } cases[] = {
      {{}, 0},
      {{{"P", "Shield"}}, 1},
      {{{"cw", "Magic Mirror"}}, 2},
      {{{"P", "Shield"}, {"PPws", "Invisibility"}, {"cw", "Magic Mirror"}}, 4},
      {{{"", "No Gestures"}, {"\xC3\xA9", "Two bytes"}}, 2},  // counted in bytes
  };
  for (const auto& c : cases) {
    const CSpellBook book = BookOf(c.spells);
    EXPECT_EQ(book.LongestSpell(), c.longest) << c.spells.size() << " spells";
    EXPECT_EQ(book.count(), c.spells.size());
  }
}

TEST(CSpellBook, OrderDoesNotDependOnAddingOrder) {
  std::vector<CSpell> spells = {{"cDPW", "Dispel Magic"}, {"cSWWS", "Summon Ice Elemental"},
                                {"cw", "Magic Mirror"},   {"cWSSW", "Summon Fire Elemental"},
                                {"SPFP", "Anti Spell"},   {"SPFPSDW", "Permanency"},
                                {"SPPc", "Time Stop"},    {"SPPFD", "Time Stop"},
                                {"WPP", "Counter Spell"}, {"WWS", "Counter Spell"}};
  const std::vector<std::string> expected = ExchangeSortedKeys(spells);
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    std::shuffle(spells.begin(), spells.end(), random);
    EXPECT_EQ(Keys(BookOf(spells)), expected);
  }
  EXPECT_EQ(expected.front(), "0:cDPW - Dispel Magic");
  EXPECT_EQ(expected[3], "0:cWSSW - Summon Fire Elemental");
  EXPECT_EQ(expected.back(), "0:WWS - Counter Spell");
}

TEST(CSpellBook, EqualKeysKeepTheirOrderOfAdding) {
  const CSpellBook book = BookOf({{"WPP", "counter spell"},
                                  {"P", "Shield"},
                                  {"WPP", "Counter Spell"},
                                  {"wpp", "COUNTER SPELL"}});
  const auto contents = Contents(book);
  ASSERT_EQ(contents.size(), 4u);
  EXPECT_EQ(contents[0].gestures, "P");
  EXPECT_EQ(contents[1].name, "counter spell");
  EXPECT_EQ(contents[2].name, "Counter Spell");
  EXPECT_EQ(contents[3].name, "COUNTER SPELL");
}

// Books of the first spells of one list, of every size up to it, must each equal the exchange
// sort after every append, equal keys included. A book's spells all have `matched` 0, whatever
// the spell they were copied from.
TEST(CSpellBook, MatchesTheExchangeSort) {
  std::mt19937 random(42);
  const char* gestures[] = {"P",  "p",      "SD", "sd", "WFP",      "wfp",
                            "WF", "WFPSFW", "cw", "CW", "\xC3\xA9", "W FP"};
  const char* names[] = {
      "a", "A", "b", "Shield", "Shield Wall of Fire", "shield wall of fire", "Shield Wall of Ice"};
  std::vector<CSpell> given, added;  // as given, and as the book holds them
  CSpellBook::Builder builder;
  for (int i = 0; i < 300; ++i) {
    given.emplace_back(gestures[random() % std::size(gestures)], names[random() % std::size(names)],
                       static_cast<std::int32_t>(random() % 3));
    added.emplace_back(given.back().gestures(), given.back().name());
    builder.AddSpell(given.back());
    // Names differ only in case, so the exact spelling shows the order among equal keys.
    if (i % 7 == 0 || i == 299) {
      ASSERT_EQ(Keys(builder.Build()), ExchangeSortedKeys(added)) << "of " << i + 1;
      ASSERT_EQ(Keys(BookOf(given)), ExchangeSortedKeys(added)) << "of " << i + 1;
    }
  }
}

// The texts a maker hands over are copied: the book outlives them, and does not see them
// change.
TEST(CSpellBook, CopiesTheTextsItIsGiven) {
  std::vector<std::pair<std::string, std::string>> spells = {
      {"WFP", "Cause Light Wounds"}, {"SD", "Magic Missile"}, {"P", "Shield"}};
  const CSpellBook book("Given", spells.size(), [&spells](std::size_t i) {
    return SpellTexts{spells[i].first, spells[i].second};
  });
  for (auto& [gestures, name] : spells) gestures = name = std::string(40, 'x');
  spells.clear();
  EXPECT_EQ(book.name(), "Given");
  EXPECT_EQ(Keys(book), (std::vector<std::string>{"0:P - Shield", "0:SD - Magic Missile",
                                                  "0:WFP - Cause Light Wounds"}));
  EXPECT_EQ(book.LongestSpell(), 3);
}

// More than a book can hold is refused before anything is copied or sorted: more spells than
// 32 bits count, or more than 4 GiB of text. One text of a MiB, given again and again, stands
// for the spells.
TEST(CSpellBook, RefusesMoreThanItCanHold) {
  const std::string mebibyte(std::size_t{1} << 20, 'n');
  std::size_t asked = 0;
  const auto spellAt = [&](std::size_t) {
    ++asked;
    return SpellTexts{"W", mebibyte};
  };
  EXPECT_THROW(CSpellBook("Too many", std::size_t{UINT32_MAX} + 1, spellAt), std::length_error);
  EXPECT_EQ(asked, 0u);
  EXPECT_THROW(CSpellBook("Too long", 4096, spellAt), std::length_error);
  EXPECT_LE(asked, 4096u);
}

// The order a stable sort of everything added gives: what the exchange sort after every
// append gives too, cheaply enough for large books.
std::vector<std::string> StableSortedKeys(std::vector<CSpell> spells) {
  std::stable_sort(spells.begin(), spells.end(), SortsBefore);
  std::vector<std::string> keys;
  for (const CSpell& spell : spells) keys.push_back(Key(spell));
  return keys;
}

TEST(CSpell, TextIsGesturesSeparatorAndName) {
  const std::string longName(100000, 'n');  // far beyond a string's own room
  const struct {
    std::string gestures, name;
  } cases[] = {
      {"cDPW", "Dispel Magic"},
      {"WFP", "Fire - Ice"},  // the separator within the name
      {"W - F", "Odd"},       // and within the gestures
      {"", "No Gestures"},
      {"SD", ""},
      {"", ""},
      {"PWPFSSSD", longName},
      {"\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
  };
  CSpellBook::Builder built;
  for (const auto& c : cases) built.AddSpell(c.gestures, c.name);
  const CSpellBook book = built.Build();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gestures + " / " + c.name.substr(0, 20));
    const CSpell spell(c.gestures, c.name, 2);
    EXPECT_EQ(spell.gestures(), c.gestures);
    EXPECT_EQ(spell.name(), c.name);
    EXPECT_EQ(spell.text(), c.gestures + " - " + c.name);
    EXPECT_EQ(spell.matched, 2);
    // The book's copy: the same parts, and equal under the order but for `matched`.
    const auto spells = book.spells();
    const auto copy = std::find_if(spells.begin(), spells.end(), [&](SpellView s) {
      return s.gestures() == c.gestures && s.name() == c.name;
    });
    ASSERT_NE(copy, spells.end());
    EXPECT_EQ((*copy).text(), spell.text());
    EXPECT_EQ((*copy).matched, 0);
    EXPECT_EQ((*copy).CompareSpells(CSpell(c.gestures, c.name)), 0);
    EXPECT_EQ(spell.CompareSpells(*copy), -2);
  }
  EXPECT_EQ(book.LongestSpell(), 8);
}

// Books of every size, over keys that agree far beyond their first 16 bytes and are often
// equal but for case: each against a stable sort of its spells.
TEST(CSpellBook, BooksOfAnySizeGiveTheStableOrder) {
  std::mt19937 random(5);
  const char* gestures[] = {"WFPSFW", "wfpsfw", "WFPSFWD", "WFP", "P", ""};
  const char* names[] = {"Summon Fire Elemental",
                         "summon fire elemental",
                         "SUMMON FIRE ELEMENTAL",
                         "Summon Fire Elementals",
                         "Summon Fire",
                         "Fire - Ice",
                         ""};
  std::vector<CSpell> added;
  for (const std::size_t run : {1, 3, 16, 17, 40, 200, 1000, 5, 2000}) {
    for (std::size_t i = 0; i < run; ++i)
      added.emplace_back(gestures[random() % std::size(gestures)],
                         names[random() % std::size(names)]);
    ASSERT_EQ(Keys(BookOf(added)), StableSortedKeys(added)) << "of " << added.size();
  }
  // Given again in that order, the spells stay as they are, equal keys included.
  const CSpellBook book = BookOf(added);
  CSpellBook::Builder sorted;
  for (const SpellView spell : book.spells()) sorted.AddSpell(spell);
  EXPECT_EQ(Keys(sorted.Build()), Keys(book));
}

// Each spell's text stands right after the one before it in the book's order.
void ExpectTextsInOrder(const CSpellBook& book) {
  const auto spells = book.spells();
  for (std::size_t i = 1; i < spells.size(); ++i)
    ASSERT_EQ(spells[i].text().data(), spells[i - 1].text().data() + spells[i - 1].text().size())
        << "spell " << i;
}

// A book keeps its texts one after the other in its order, so that reading it in order
// reads memory in order: given out of order and in order. The order itself stays that of a
// stable sort.
TEST(CSpellBook, TextsStandInTheOrderOfTheBook) {
  std::vector<CSpell> added;
  for (int i = 999; i >= 0; --i)
    added.emplace_back(std::string(1 + std::size_t(i % 7), 'W'), "Spell " + std::to_string(i));
  const CSpellBook book = BookOf(added);
  EXPECT_EQ(Keys(book), StableSortedKeys(added));
  ExpectTextsInOrder(book);
  CSpellBook::Builder inOrder;
  for (const SpellView spell : book.spells()) inOrder.AddSpell(spell);
  const CSpellBook again = inOrder.Build();
  ExpectTextsInOrder(again);
  EXPECT_EQ(Keys(again), Keys(book));
}

// A book large enough to be sorted by its keys' first words before comparisons, filled out of
// order, with many keys that agree in their first eight bytes, in 24 and beyond, and equal
// ones but for case: the stable order, its texts laid out in it.
TEST(CSpellBook, LargeBookFilledOutOfOrderGivesTheStableOrder) {
  std::mt19937 random(9);
  const char* gestures[] = {"WFPSFW", "wfpsfw", "WFP",  "P", "p",
                            "SD",     "cDPW",   "CDPW", "",  "PWPFSSSDPWPFSSSD"};
  const char* names[] = {"Summon Fire Elemental",
                         "summon fire elemental",
                         "Summon Fire Elementals",
                         "Shield",
                         "",
                         "a",
                         "A",
                         "Fire - Ice"};
  std::vector<CSpell> added;
  for (int i = 0; i < 70000; ++i) {
    std::string name = names[random() % std::size(names)];
    if (random() % 2 == 0) name.append(" ").append(std::to_string(random() % 40));
    added.emplace_back(gestures[random() % std::size(gestures)], name);
  }
  const CSpellBook book = BookOf(added);
  EXPECT_EQ(Keys(book), StableSortedKeys(added));
  ExpectTextsInOrder(book);
}

// Whether a spell's gestures and name are printable ASCII, found when the spell is made: the
// same for a spell on its own and for its copy in a book, given in order or not.
TEST(SpellView, KnowsWhetherItsPartsArePrintableAscii) {
  const struct {
    std::string gestures, name;
    bool printableGestures, printableName;
  } cases[] = {
      {"cDPW", "Dispel Magic", true, true},
      {"", "", true, true},
      {" ~", "Fear (no C, D, F or S)", true, true},  // both ends of the range
      {"W\\F", "\"Quoted\"", true, true},            // nothing a terminal takes
      {"WF\x7f", "Shield", false, true},             // DEL
      {"SD", "Magic\tMissile", true, false},
      {"\x1f", "Unit Separator", false, true},
      {"\x1b[2J", "\x1b]0;title\x07", false, false},
      {"P", "Caf\xC3\xA9", true, false},  // UTF-8
      {"\xC2\x9B", "CSI", false, true},
      {"\xFF", "\x80", false, false},  // stray bytes
      {std::string("P\0", 2), "Nul", false, true},
      {"PWPFSSSDPWPFSSSD", std::string(40, 'x') + "\x7f", true, false},  // past a word
  };
  CSpellBook::Builder inOrder, inReverse;
  for (const auto& c : cases) inOrder.AddSpell(c.gestures, c.name);
  for (auto c = std::rbegin(cases); c != std::rend(cases); ++c)
    inReverse.AddSpell(c->gestures, c->name);
  const CSpellBook book = inOrder.Build(), reversed = inReverse.Build();
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.gestures) + " / " + ::testing::PrintToString(c.name));
    const CSpell spell(c.gestures, c.name);
    EXPECT_EQ(spell.View().printableGestures(), c.printableGestures);
    EXPECT_EQ(spell.View().printableName(), c.printableName);
    for (const CSpellBook* filled : {&book, &reversed}) {
      const auto spells = filled->spells();
      const auto copy = std::find_if(spells.begin(), spells.end(), [&](SpellView s) {
        return s.gestures() == c.gestures && s.name() == c.name;
      });
      ASSERT_NE(copy, spells.end());
      EXPECT_EQ((*copy).printableGestures(), c.printableGestures);
      EXPECT_EQ((*copy).printableName(), c.printableName);
    }
  }
}

}  // namespace
}  // namespace kr
