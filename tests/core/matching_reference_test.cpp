// The matching against its first, plainly quadratic form, on random inputs that reach every
// case: "?" on either hand, two-handed gestures, "?" beside "P", histories of unequal length,
// bytes outside the gesture alphabet, spells longer than one and two machine words, long
// runs of one turn, and equal keys in the book.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "kr/matching.h"
#include "reference_matching.h"

namespace kr {
namespace {

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  std::size_t Below(std::size_t n) { return n == 0 ? 0 : random_() % n; }
  bool OneIn(std::size_t n) { return Below(n) == 0; }
  char From(std::string_view alphabet) { return alphabet[Below(alphabet.size())]; }

  std::string Text(std::string_view alphabet, std::size_t length) {
    std::string text;
    while (text.size() < length) {
      // Runs of one character, sometimes long, reach the matching's run shortcut.
      const std::size_t run = OneIn(8) ? 1 + Below(300) : 1;
      text.append(std::min(run, length - text.size()), From(alphabet));
    }
    return text;
  }

  // Mostly short, sometimes longer than one or two 64-bit words.
  std::size_t Length(std::size_t shortMax) {
    if (OneIn(12)) return 60 + Below(150);
    return Below(shortMax + 1);
  }

  // A spell that begins with what the end of `history` shows, so that long prefixes match,
  // altered here and there so that they also fail.
  std::string SpellFromEnd(const std::string& history, std::string_view alphabet) {
    const std::size_t take = Below(std::min<std::size_t>(history.size(), 260) + 1);
    std::string spell = history.substr(history.size() - take);
    for (char& c : spell) {
      if (OneIn(4) && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);  // two-handed
      if (OneIn(40)) c = From(alphabet);
    }
    return spell + Text(alphabet, Below(8));
  }

 private:
  std::mt19937 random_;
};

struct Alphabets {
  const char* hand;   // raw history characters, dropped ones included
  const char* other;  // the other hand's
  const char* spell;  // spell gestures
};

// Small alphabets, so that matches are frequent, each aimed at some of the cases.
const Alphabets kAlphabets[] = {
    {"FP?", "FP?", "FPfp"},                  // "?" beside "P", on one hand and two
    {"FPSWDC?", "FPSWDC?", "FPSWDCcdfpsw"},  // the gesture letters
    {"FS?fs.", "S?", "FSfs?"},               // lower-case and dropped history characters
    {"#>-B?b", "#>-B?", "#>-Bb?"},           // the further marks
    {"P?", "P", "PpxX!\xE9\x80z"},           // spell bytes outside the alphabet
    {"FPSWDC?>-#B", "", "FPSWDCcdfpsw"},     // no other hand at all
    {"F", "F?", "FfS"},                      // long runs of one turn
    {"FPSWDC?>-#Bfpswdcb. x\xC3\xA4", "FPSWDC?>-#B", "FPSWDCcdfpswb?#>-B"},
};

CSpellBook RandomBook(Generator& g, const Alphabets& a, const std::string& left,
                      const std::string& right) {
  CSpellBook::Builder book("Random");
  // Now and then a book large enough for long lists, which are sorted another way.
  const std::size_t spells = g.OneIn(40) ? 40 + g.Below(80) : g.Below(12);
  const bool manyTwins = g.OneIn(4);
  std::vector<CSpell> added;
  for (std::size_t i = 0; i < spells; ++i) {
    std::string gestures;
    if (g.OneIn(2))
      gestures = g.SpellFromEnd(NormalizeGestures(g.OneIn(2) ? left : right), a.spell);
    else
      gestures = g.Text(a.spell, g.Length(9));
    std::string name = g.OneIn(3) ? std::string("Same") : std::string(1, g.From("abAB"));
    added.emplace_back(std::move(gestures), std::move(name));
    // Equal keys: the same spell again, or a case variant of it.
    if (g.OneIn(5)) {
      std::string twin(added.back().gestures());
      if (g.OneIn(2))
        for (char& c : twin)
          if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      added.emplace_back(twin, added.back().name());
    }
    // In some books most gestures come again, under other names too: runs of spells that an
    // analysis by the book's runs takes whole.
    if (manyTwins) {
      const std::string again(added.back().gestures());
      for (std::size_t copies = 1 + g.Below(4); copies > 0; --copies)
        added.emplace_back(again, std::string(1, g.From("abAB")));
    }
  }
  for (const CSpell& spell : added) book.AddSpell(spell);
  return book.Build();
}

void ExpectSameAsReference(const CSpellBook& book, const std::string& left,
                           const std::string& right) {
  ASSERT_EQ(reference::DifferenceFromReference(book, left, right), "");
}

TEST(MatchingReference, RandomInputsGiveTheReferenceLists) {
  Generator g(20240611);
  for (int round = 0; round < 6000; ++round) {
    const Alphabets& a = kAlphabets[round % std::size(kAlphabets)];
    const std::string left = g.Text(a.hand, g.Length(12));
    const std::string right = g.Text(a.other[0] ? a.other : a.hand, g.Length(12));
    const CSpellBook book = RandomBook(g, a, left, right);
    SCOPED_TRACE("round " + std::to_string(round) + ": '" + left + "' / '" + right + "'");
    ExpectSameAsReference(book, left, right);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

std::string Repeat(std::string_view text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

// Long spells against long histories, made of long runs (taken in one step) or not.
TEST(MatchingReference, LongRunsAndLongSpells) {
  const struct {
    std::string spell;
    std::string hand;
    std::string other;
  } cases[] = {
      {std::string(400, 'F') + std::string(401, 'S'), std::string(800, 'F'), std::string(800, 'F')},
      {std::string(400, 'F') + "S" + std::string(400, 'F'), std::string(800, 'F'), ""},
      {std::string(130, 'f') + "P", std::string(300, 'F'), std::string(200, '?')},
      {std::string(70, 'p'), std::string(90, '?'), std::string(90, 'P')},
      {std::string(70, 'p'), std::string(90, '?'), std::string(90, '?')},
      {std::string(200, 'P'), std::string(150, '?') + std::string(60, 'P'), std::string(40, 'P')},
      {std::string("S").append(300, '?'), std::string("S").append(299, '?'), std::string(300, '?')},
      {std::string(64, 'F') + std::string(64, 'W'), std::string(64, 'F') + std::string(63, 'W'),
       ""},
      {std::string(129, 'D'), std::string(129, 'D'), ""},
      {std::string(129, 'D'), std::string(128, 'D'), ""},
      {std::string(100, 'F'), "", std::string(100, 'F')},  // one hand without turns
      // Longer than every history, so that the spell is read 64 lengths at once: its gestures
      // past the 64th concern no length there is.
      {std::string(100, 'F'), std::string(40, 'F'), std::string(64, 'F')},
      {std::string(70, 'F') + std::string(60, 'S'), std::string(64, 'F'), std::string(64, '?')},
      // Long beginnings that fail only in their middle, far from both ends: too slow to
      // settle greatest first, so the pass over every length decides, over runs and over
      // alternating turns.
      {std::string(500, 'F') + "S" + std::string(500, 'F'), std::string(1100, 'F'), ""},
      {Repeat("FS", 250) + "FF" + Repeat("FS", 250), Repeat("FS", 600), Repeat("?S", 300)},
      {Repeat("fs", 250) + "ff" + Repeat("fs", 250), Repeat("FS", 600), Repeat("F?", 600)},
      {std::string(600, '?') + "P" + std::string(600, '?'), std::string(1300, '?'),
       std::string(1300, 'P')},
  };
  for (const auto& c : cases) {
    CSpellBook::Builder built;
    built.AddSpell(c.spell, "Long");
    built.AddSpell(std::string_view(c.spell).substr(0, 3), "Short");
    const CSpellBook book = built.Build();
    SCOPED_TRACE(c.spell.substr(0, 20) + "... / " + c.hand.substr(0, 20));
    ExpectSameAsReference(book, c.hand, c.other);
  }
}

// Long lists whose counts spread far: every way of sorting them.
TEST(MatchingReference, ManyMatchesSpreadFar) {
  CSpellBook::Builder built;
  for (std::size_t k = 1; k <= 40; ++k) {
    built.AddSpell(std::string(k, 'F'), "Run");
    built.AddSpell(std::string(k, 'f'), "Run");  // an equal key
  }
  for (std::size_t k : {100, 200, 299, 300, 301}) built.AddSpell(std::string(k, 'F') + "S", "Long");
  const CSpellBook book = built.Build();
  for (const std::string& other : {std::string(), std::string(300, 'F'), std::string(300, '?')})
    ExpectSameAsReference(book, std::string(300, 'F'), other);
}

// A history longer than the limit is read from its last kHistoryLimit characters only: every
// beginning of the spell up to that many turns matches, none beyond, whatever came before.
TEST(MatchingReference, LongHistoryIsReadToTheLimit) {
  CSpellBook::Builder built;
  built.AddSpell(std::string(40000, 'F') + std::string(40001, 'S'), "Long");
  const CSpellBook book = built.Build();
  const std::string history(80000, 'F');
  const HistoryAnalysis both = AnalyzeHistories(book, history, history, true);
  for (const HandAnalysis* hand : {&both.left, &both.right}) {
    EXPECT_TRUE(hand->finished.spells.empty());
    ASSERT_EQ(hand->next.spells.size(), 1u);
    EXPECT_EQ(hand->next.spells[0].matched, static_cast<std::int32_t>(kHistoryLimit));
    EXPECT_EQ(hand->next.history, std::string(kHistoryLimit, 'F'));
    EXPECT_TRUE(hand->cut);
  }
}

// Histories around the limit, counted in characters: multi-byte and invalid ones, characters
// that take no turn, and turns just before the cut that would change the lists.
TEST(MatchingReference, HistoriesAroundTheLimit) {
  const std::string limit(kHistoryLimit, 'F');
  const std::string before = "S";  // one turn more would finish "S" + limit
  const struct {
    std::string hand, other;
  } cases[] = {
      {limit, limit},
      {before + limit, limit},
      {limit.substr(1), before + limit},
      {before + "\xC3\xA4" + limit.substr(1), "?" + limit},  // "ä": one character
      {"\xE2\x82" + limit.substr(2) + "..", limit},          // a cut-short sequence: two
      {"WW" + std::string(kHistoryLimit / 2, '.') + std::string(kHistoryLimit / 2, 'F'), ""},
      {"\xF0\x9F\x94\xA5" + limit, "\xF0\x9F\x94" + limit},
      {std::string(3 * kHistoryLimit, '\x80') + "SF", limit},
  };
  CSpellBook::Builder built;
  built.AddSpell(before + limit, "Whole");
  built.AddSpell("W" + limit, "From W");
  built.AddSpell(limit + "S", "Begun");
  built.AddSpell("cFF", "Short");
  const CSpellBook book = built.Build();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.hand.size()) + " / " + std::to_string(c.other.size()) + " bytes");
    ExpectSameAsReference(book, c.hand, c.other);
  }
}

}  // namespace
}  // namespace kr
