#include "kr/rendering.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "example_book.h"
#include "kr/characters.h"
#include "kr/matching.h"

namespace kr {
namespace {

std::vector<MatchLine> Lines(const CSpellBook& book, const CSpellMatchList& list) {
  std::vector<MatchLine> lines;
  for (const SpellMatch& match : list.spells)
    lines.emplace_back(book.spells()[match.spell], match.matched, list.history, list.otherHistory);
  return lines;
}

TEST(Rendering, LinesWithMadeAndGuessedGesturesOfTheExampleBook) {
  const CSpellBook book = testing::MakeExampleBook();
  const struct {
    const char* hand;
    const char* other;
    bool finished;
    std::vector<std::pair<std::string, std::string>> lines;  // text, styles of the gestures made
  } cases[] = {
      {"CW", "?W", true, {{"2: cw  - Magic Mirror\n", "gb"}}},
      {"SWFP",
       "SSD",
       false,
       {{"3: WFP SFW - Summon Giant\n", "bbb"}, {"1: P Pws - Invisibility\n", "b"}}},
      {"FS?D", "WW", false, {{"4: FSSD D - Fireball\n", "bbgb"}}},
      {"SWFP", "SSD", true, {{"3: WFP  - Cause Light Wounds\n", "bbb"}, {"1: P  - Shield\n", "b"}}},
      // A one-handed gesture shown as itself is made, whatever the other hand shows.
      {"P", "?", true, {{"1: P  - Shield\n", "b"}}},
      {"?", "S", true, {{"1: P  - Shield\n", "g"}}},
      {"PPW",
       "FF?",
       false,
       {{"3: PPw s - Invisibility\n", "bbg"},
        {"1: W FP - Cause Light Wounds\n", "b"},
        {"1: W FPSFW - Summon Giant\n", "b"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.hand) + " / " + c.other);
    const CSpellMatchList list = c.finished ? FindFinishedSpells(book, c.hand, c.other)
                                            : FindSpellsInProgress(book, c.hand, c.other);
    const std::vector<MatchLine> lines = Lines(book, list);
    ASSERT_EQ(lines.size(), c.lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].Text(), c.lines[i].first);
      const std::string& made = c.lines[i].second;
      EXPECT_EQ(lines[i].StyleMask(),
                "..." + made + std::string(c.lines[i].first.size() - 3 - made.size(), '.'));
    }
  }
}

TEST(Rendering, EachMadeGestureIsARunOfItsOwn) {
  const MatchLine line(CSpell("PWPFSSSD", "Finger Of Death"), 7, "PWPFSSS", "");
  EXPECT_EQ(line.Text(), "7: PWPFSSS D - Finger Of Death\n");
  std::size_t made = 0;
  for (const StyledRun& run : line.Runs())
    if (run.style != RunStyle::Plain) {
      EXPECT_EQ(run.text.size(), 1u);
      ++made;
    }
  EXPECT_EQ(made, 7u);
  EXPECT_EQ(line.Runs().back().text.back(), '\n');
}

TEST(Rendering, TwoHandedGuessRule) {
  const struct {
    const char* gestures;
    int matched;
    const char* history;
    const char* other;
    const char* mask;  // of the gestures made only
  } cases[] = {
      {"cw", 2, "CW", "CW", "bb"},
      {"cw", 2, "CW", "?W", "gb"},
      {"cw", 2, "?W", "CW", "gb"},
      {"cw", 2, "CW", "W", "gb"},  // the other history does not reach the turn of c
      {"cw", 2, "CW", "", "gg"},
      {"CW", 2, "CW", "??", "bb"},  // "?" on the other hand never
                                    // guesses a one-hand gesture
      {"SD", 2, "FFS?", "", "bg"},  // the match stands on the end of a longer history
  };
  for (const auto& c : cases) {
    const MatchLine line(CSpell(c.gestures, "n"), c.matched, c.history, c.other);
    EXPECT_EQ(line.StyleMask().substr(3, std::string(c.mask).size()), c.mask)
        << c.gestures << " " << c.history << " / " << c.other;
  }
}

TEST(Rendering, EmptyListRendersNothing) {
  EXPECT_TRUE(Lines(testing::MakeExampleBook(), CSpellMatchList()).empty());
}

// A line rendered into the storage of another keeps nothing of it: longer and shorter
// matches, guesses and none, one after another, each equal to a fresh rendering.
TEST(Rendering, ReusedLineEqualsAFreshOne) {
  const CSpell giant("WFPSFW", "Summon Giant");
  const CSpell shield("P", "Shield");
  const CSpell mirror("cw", "Magic Mirror with a name longer than any small buffer");
  const struct {
    const CSpell& spell;
    int matched;
    const char* history;
    const char* other;
  } kSteps[] = {
      {giant, 5, "BWF?SF", "SSSSSS"}, {shield, 1, "P", ""},
      {mirror, 2, "CW", "?W"},        {giant, 0, "", ""},
      {giant, 12, "?", ""},           {shield, 1, "?", "S"},
  };
  MatchLine reused;
  for (const auto& step : kSteps) {
    SCOPED_TRACE(std::string(step.spell.gestures()) + " " + std::to_string(step.matched));
    reused.Render(step.spell, step.matched, step.history, step.other);
    EXPECT_EQ(reused.Runs(), MatchLine(step.spell, step.matched, step.history, step.other).Runs());
  }
}

TEST(Rendering, NameBytesPassThrough) {
  const MatchLine line(CSpell("P", "Schild \xC3\xBC "), 1, "P", "");
  EXPECT_EQ(line.Text(), "1: P  - Schild \xC3\xBC \n");
}

// What a line is without its styles (its parts, text and length, as the lists take them for
// many lines at once) is what its runs say, for spells whose bytes are no gestures or no UTF-8,
// counts out of range included.
TEST(Rendering, TextAndLengthWithoutRunsAgree) {
  static const char* const kPieces[] = {"F",        "w",    "?",   "\xC3\xA4",
                                        "\xE4\xB8", "\x80", " - ", "\xF0\x9F\x94\xA5"};
  std::mt19937 random(17);
  for (int round = 0; round < 2000; ++round) {
    std::string gestures, name;
    for (auto n = random() % 6; n > 0; --n) gestures += kPieces[random() % std::size(kPieces)];
    for (auto n = random() % 4; n > 0; --n) name += kPieces[random() % std::size(kPieces)];
    const CSpell spell(gestures, name);
    const auto matched =
        static_cast<std::int32_t>(random() % (gestures.size() + 3)) - (round % 50 == 0 ? 5 : 1);
    const MatchLine line(spell, matched, "??????????", "");
    SCOPED_TRACE("'" + gestures + "' '" + name + "' at " + std::to_string(matched));
    std::string text = "before\n";
    MatchLine::AppendText(spell, matched, text);
    EXPECT_EQ(text, "before\n" + line.Text());
    const MatchLine::Parts parts = MatchLine::PartsOf(spell, matched);
    EXPECT_EQ(parts.count + std::string(parts.made) + parts.rest + "\n", line.Text());
    EXPECT_EQ(parts.count, MatchLine::CountText(matched));
    EXPECT_EQ(parts.made, gestures.substr(0, parts.made.size()));
    EXPECT_EQ(line.Length(), CountCharacters(line.Text()) - 1);
    EXPECT_EQ(MatchLine::Length(spell, matched), line.Length());
  }
  const MatchLine shield(CSpell("P", "Shield"), 1, "P", "");
  EXPECT_EQ(shield.Length(), std::string("1: P  - Shield").size());
}

}  // namespace
}  // namespace kr
