// The matching against its first, plainly quadratic form, on random inputs that reach every
// rule: "?" on either hand, two-handed gestures, the "P" rule, histories of unequal length,
// bytes outside the gesture alphabet, spells longer than one and two machine words, long
// runs of one turn, and equal keys in the book.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "kr/matching.h"
#include "reference_matching.h"
#include "spell_matcher.h"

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

// Small alphabets, so that matches are frequent, each aimed at some of the rules.
const Alphabets kAlphabets[] = {
    {"FP?", "FP?", "FPfp"},                  // the "P" rule, on one hand and two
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
  CSpellBook book;
  book.name = "Random";
  // Now and then a book large enough for long lists, which are sorted another way.
  const std::size_t spells = g.OneIn(40) ? 40 + g.Below(80) : g.Below(12);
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
      CSpell twin = added.back();
      if (g.OneIn(2))
        for (char& c : twin.gestures)
          if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      added.push_back(std::move(twin));
    }
  }
  for (CSpell& spell : added) book.AddSpell(std::move(spell));
  return book;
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
      {"S" + std::string(300, '?'), "S" + std::string(299, '?'), std::string(300, '?')},
      {std::string(64, 'F') + std::string(64, 'W'), std::string(64, 'F') + std::string(63, 'W'),
       ""},
      {std::string(129, 'D'), std::string(129, 'D'), ""},
      {std::string(129, 'D'), std::string(128, 'D'), ""},
      {std::string(100, 'F'), "", std::string(100, 'F')},  // one hand without turns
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
    CSpellBook book;
    book.AddSpell(CSpell(c.spell, "Long"));
    book.AddSpell(CSpell(c.spell.substr(0, 3), "Short"));
    SCOPED_TRACE(c.spell.substr(0, 20) + "... / " + c.hand.substr(0, 20));
    ExpectSameAsReference(book, c.hand, c.other);
  }
}

// Long lists whose counts spread far: every way of sorting them.
TEST(MatchingReference, ManyMatchesSpreadFar) {
  CSpellBook book;
  for (std::size_t k = 1; k <= 40; ++k) {
    book.AddSpell(CSpell(std::string(k, 'F'), "Run"));
    book.AddSpell(CSpell(std::string(k, 'f'), "Run"));  // an equal key
  }
  for (std::size_t k : {100, 200, 299, 300, 301})
    book.AddSpell(CSpell(std::string(k, 'F') + "S", "Long"));
  for (const std::string& other : {std::string(), std::string(300, 'F'), std::string(300, '?')})
    ExpectSameAsReference(book, std::string(300, 'F'), other);
}

// The 240 KB page that once took seconds: every beginning up to 40,000 gestures matches.
TEST(MatchingReference, QuadraticPageShape) {
  CSpellBook book;
  book.AddSpell(CSpell(std::string(40000, 'F') + std::string(40001, 'S'), "Long"));
  const std::string history(80000, 'F');
  const HistoryAnalysis both = AnalyzeHistories(book, history, history, true);
  for (const HandMatches* hand : {&both.left, &both.right}) {
    EXPECT_TRUE(hand->finished.empty());
    ASSERT_EQ(hand->next.size(), 1u);
    EXPECT_EQ(hand->next[0].matched, 40000);
  }
}

// A book holding spells with a nonzero count (only possible by hand) is not in key order;
// the lists must still come out in CompareSpells order.
TEST(MatchingReference, BookSpellsWithCounts) {
  CSpellBook book;
  book.AddSpell(CSpell("FZ", "z", 5));
  book.AddSpell(CSpell("FA", "a", 0));
  book.AddSpell(CSpell("FFM", "m", 2));
  ExpectSameAsReference(book, "FF", "SS");
}

// A matcher that takes the correlation at once (factor 0), or after a tiny budget spent on
// the other passes, against the reference's lists for a book of that one spell. Histories
// are normalized already.
void ExpectCorrelatedLikeReference(const std::string& spell, const std::string& hand,
                                   const std::string& other, double factor) {
  CSpellBook book;
  book.AddSpell(CSpell(spell, "Long"));
  const CSpellMatchList finished = reference::FindFinishedSpells(book, hand, other);
  const CSpellMatchList next = reference::FindSpellsInProgress(book, hand, other);
  const std::size_t depth = std::max(hand.size(), other.size());
  detail::SpellMatcher matcher;
  matcher.Load(spell, depth);
  matcher.SetCorrelationFactor(factor);
  const detail::SpellResult got = matcher.Match(detail::HandTurns(hand, other, depth));
  EXPECT_EQ(got.finished, !finished.spells.empty());
  EXPECT_EQ(got.next, next.spells.empty() ? 0 : next.spells.front().matched);
}

// The count of failed gestures by correlation, which only very long spells against very long
// histories reach on their own, forced on every long spell here: both hands, every rule,
// histories shorter and longer than the spell.
TEST(MatchingReference, CorrelationGivesTheReferenceResults) {
  Generator g(20261222);
  for (int round = 0; round < 3000; ++round) {
    const Alphabets& a = kAlphabets[round % std::size(kAlphabets)];
    const std::string hand = NormalizeGestures(g.Text(a.hand, g.Below(400)));
    const std::string other =
        NormalizeGestures(g.Text(a.other[0] ? a.other : a.hand, g.Below(400)));
    std::string spell = g.OneIn(2) ? g.SpellFromEnd(hand, a.spell) : std::string();
    if (spell.size() <= 64) spell += g.Text(a.spell, 65 - spell.size() + g.Below(200));
    SCOPED_TRACE("round " + std::to_string(round) + ": '" + spell + "' on '" + hand + "' / '" +
                 other + "'");
    ExpectCorrelatedLikeReference(spell, hand, other, 0);
    if (::testing::Test::HasFailure()) return;
  }
}

// Long enough for the transforms' sweeps over blocks larger than the cache; long beginnings
// that fail only in their middle, so that with a tiny budget the greatest lengths first and
// the pass over words both start before the correlation takes over.
TEST(MatchingReference, CorrelationOnLongShapes) {
  const std::size_t n = 6000;
  const std::string alternating = Repeat("FS", n / 2);
  const std::string twoHanded = Repeat("fs", n / 2);
  const struct {
    std::string spell, hand, other;
  } cases[] = {
      {alternating.substr(0, n / 2) + "FF" + alternating.substr(0, n / 2), alternating, ""},
      {twoHanded.substr(0, n / 2) + "ff" + twoHanded, alternating, Repeat("F?", n / 2)},
      {std::string(n / 2, '?') + "P" + std::string(n / 2, 'P'), std::string(n, '?'),
       std::string(n, 'P')},
      {alternating + "F", alternating, alternating},
      {alternating, Repeat("?S", n / 2) + "F", Repeat("S", n)},
  };
  for (const auto& c : cases)
    for (const double factor : {0.0, 1e-4}) {
      SCOPED_TRACE(c.spell.substr(0, 20) + "... / " + c.hand.substr(0, 20) + ", factor " +
                   std::to_string(factor));
      ExpectCorrelatedLikeReference(c.spell, c.hand, c.other, factor);
    }
}

}  // namespace
}  // namespace kr
