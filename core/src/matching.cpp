#include "kr/matching.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <span>
#include <type_traits>
#include <utility>

#include "kr/characters.h"
#include "kr/gestures.h"
#include "spell_matcher.h"

namespace kr {
namespace {

// One hand to match: its normalized histories and the lists to fill (null: not wanted).
struct HandJob {
  const std::string& history;
  const std::string& otherHistory;
  std::vector<SpellMatch>* finished;
  std::vector<SpellMatch>* next;
};

// Spells of a list that stand one after the other in the book and have one `matched`: each
// match alone, or a run of the book's.
struct Piece {
  std::uint32_t first;  // the index of its first spell in the book
  std::uint32_t length;
  std::int32_t matched;
};

// What a list takes as the book is matched: its matches one by one, or whole runs of them.
template <typename Item>
Item MakeItem(std::uint32_t first, std::uint32_t length, std::int32_t matched);
template <>
SpellMatch MakeItem<SpellMatch>(std::uint32_t first, std::uint32_t, std::int32_t matched) {
  return {first, matched};
}
template <>
Piece MakeItem<Piece>(std::uint32_t first, std::uint32_t length, std::int32_t matched) {
  return {first, length, matched};
}
std::uint32_t LengthOf(const SpellMatch&) { return 1; }
std::uint32_t LengthOf(const Piece& piece) { return piece.length; }
std::uint32_t FirstOf(const SpellMatch& match) { return match.spell; }
std::uint32_t FirstOf(const Piece& piece) { return piece.first; }

// The spells of `item` at `out` on; where they end.
template <typename Item>
SpellMatch* PutSpells(const Item& item, SpellMatch* out) {
  const std::uint32_t length = LengthOf(item);
  for (std::uint32_t k = 0; k < length; ++k) out[k] = {FirstOf(item) + k, item.matched};
  return out + length;
}

// A list's spells in CompareSpells order, from what it took in book order, which is the key
// order (every spell of a book has `matched` 0): they need only a stable order by `matched`,
// greatest first.
template <typename Item>
std::vector<SpellMatch> PutInOrder(std::vector<Item>& items) {
  if (items.size() <= 32) {
    // Insertion sort: stable, and no allocation for the short lists of a refresh.
    const auto byMatched = [](const Item& a, const Item& b) { return a.matched > b.matched; };
    for (auto i = items.begin(); i != items.end(); ++i)
      std::rotate(std::upper_bound(items.begin(), i, *i, byMatched), i, i + 1);
    if constexpr (std::is_same_v<Item, SpellMatch>) {
      return std::move(items);
    } else {
      std::size_t total = 0;
      for (const Item& item : items) total += LengthOf(item);
      std::vector<SpellMatch> matches(total);
      SpellMatch* out = matches.data();
      for (const Item& item : items) out = PutSpells(item, out);
      return matches;
    }
  }
  std::size_t total = 0;
  for (const Item& item : items) total += LengthOf(item);
  std::vector<SpellMatch> matches(total);
  // A counting pass, as the counts are at most the turns of a history: starts[c], where the
  // first spell with `matched` c goes, the greatest first.
  std::int32_t most = 0;
  for (const Item& item : items) most = std::max(most, item.matched);
  std::vector<std::size_t> starts(static_cast<std::size_t>(most) + 1, 0);
  for (const Item& item : items) starts[static_cast<std::size_t>(item.matched)] += LengthOf(item);
  std::size_t start = 0;
  for (std::size_t c = starts.size(); c-- > 0;) {
    const std::size_t count = starts[c];
    starts[c] = start;
    start += count;
  }
  for (const Item& item : items) {
    std::size_t& at = starts[static_cast<std::size_t>(item.matched)];
    PutSpells(item, matches.data() + at);
    at += LengthOf(item);
  }
  return matches;
}

// A list while the book is matched; null when it is not wanted.
template <typename Item>
class ListInMaking {
 public:
  explicit ListInMaking(std::vector<SpellMatch>* list) : list_(list) {
    // Room for the few matches of a refresh at once, rather than growing one by one.
    if (list_) items_.reserve(32);
  }

  void Add(bool taken, std::uint32_t first, std::uint32_t length, std::int32_t matched) {
    if (taken && list_) items_.push_back(MakeItem<Item>(first, length, matched));
  }

  void Finish() {
    if (list_) *list_ = PutInOrder(items_);
  }

 private:
  std::vector<SpellMatch>* list_;
  std::vector<Item> items_;
};

// Every spell of the book once, against each hand (one or two), in book order, a run of
// spells with the same gestures at once: `runEnd(first)` gives where the run that begins at
// `first` ends, one spell on for a spell alone (as Item SpellMatch takes it). The lists asked
// for end in CompareSpells order.
template <typename Item, typename RunEnd>
void MatchBook(const CSpellBook& book, std::span<const HandJob> jobs, RunEnd runEnd) {
  assert(jobs.size() == 1 || jobs.size() == 2);
  // Spells of up to 64 gestures read no more than the last 64 turns; the first longer
  // spell has all the turns that any spell can reach prepared, once.
  std::size_t depth = 0;
  std::vector<detail::HandTurns> turns;
  const auto prepare = [&](std::size_t turnsWanted) {
    depth = turnsWanted;
    turns.clear();
    for (const HandJob& job : jobs) turns.emplace_back(job.history, job.otherHistory, depth);
  };
  turns.reserve(jobs.size());
  prepare(64);
  // No spell position beyond the longest history can be reached.
  std::size_t reach = 0;
  for (const HandJob& job : jobs) reach = std::max(reach, job.history.size());
  std::vector<ListInMaking<Item>> finished, next;
  for (const HandJob& job : jobs) {
    finished.emplace_back(job.finished);
    next.emplace_back(job.next);
  }
  const CSpellBook::Spells spells = book.spells();
  detail::SpellMatcher matcher;
  for (std::size_t index = 0; index < spells.size();) {
    const std::size_t end = runEnd(index);
    const std::string_view gestures = spells[index].gestures();
    if (gestures.size() > depth && depth < reach)
      prepare(std::min(reach, static_cast<std::size_t>(book.LongestSpell())));
    matcher.Load(gestures, reach);
    const auto first = static_cast<std::uint32_t>(index);
    const auto length = static_cast<std::uint32_t>(end - index);
    const auto note = [&](std::size_t i, const detail::SpellResult& result) {
      finished[i].Add(result.finished, first, length, static_cast<std::int32_t>(gestures.size()));
      next[i].Add(result.next > 0, first, length, result.next);
    };
    if (jobs.size() == 2) {
      const std::array<detail::SpellResult, 2> results = matcher.Match(turns[0], turns[1]);
      note(0, results[0]);
      note(1, results[1]);
    } else {
      note(0, matcher.Match(turns[0]));
    }
    index = end;
  }
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    finished[i].Finish();
    next[i].Finish();
  }
}

// The same, with the book's runs where they are known and are the book's; else each spell
// alone.
void MatchBook(const CSpellBook& book, const SpellRuns* runs, std::span<const HandJob> jobs) {
  const std::size_t count = book.count();
  // Runs pay where spells share them: a book whose spells mostly stand alone is matched spell
  // by spell.
  const bool shared = runs && runs->ends.size() <= count / 4 * 3;
  if (shared && !runs->ends.empty() && runs->ends.back() == count) {
    // Each run at least one spell on, and none beyond the book.
    std::size_t run = 0;
    MatchBook<Piece>(book, jobs, [&](std::size_t first) {
      return std::clamp<std::size_t>(runs->ends[run++], first + 1, count);
    });
    return;
  }
  MatchBook<SpellMatch>(book, jobs, [](std::size_t first) { return first + 1; });
}

struct Hand {
  std::string_view raw;
  std::string_view part;
  std::string history;
};

Hand ReadHand(std::string_view raw) {
  const std::string_view part = AnalysedPart(raw);
  return {raw, part, NormalizeGestures(part)};
}

// The list of one hand alone.
CSpellMatchList OneHandList(const CSpellBook& book, std::string_view history,
                            std::string_view otherHistory, bool finished) {
  CSpellMatchList list;
  list.history = ReadHand(history).history;
  list.otherHistory = ReadHand(otherHistory).history;
  const HandJob job{list.history, list.otherHistory, finished ? &list.spells : nullptr,
                    finished ? nullptr : &list.spells};
  MatchBook(book, nullptr, std::span(&job, 1));
  return list;
}

}  // namespace

std::string_view AnalysedPart(std::string_view history) {
  if (history.size() <= kHistoryLimit) return history;  // no more characters than bytes
  // The last kHistoryLimit characters lie within four bytes each of the end. Read from there,
  // a character that began before takes its remaining bytes (three at most) one by one, and
  // the reading is in step from the next character on: those bytes are among what is skipped.
  std::size_t from = history.size() - std::min(history.size(), 4 * kHistoryLimit);
  std::size_t characters = CountCharacters(history.substr(from));
  for (; characters > kHistoryLimit; --characters) from += NextCharacter(history, from).length;
  return history.substr(from);
}

SpellRuns FindSpellRuns(const CSpellBook& book) {
  SpellRuns runs;
  const CSpellBook::Spells spells = book.spells();
  for (std::size_t i = 1; i <= spells.size(); ++i)
    if (i == spells.size() || spells[i].gestures() != spells[i - 1].gestures())
      runs.ends.push_back(static_cast<std::uint32_t>(i));
  return runs;
}

HistoryAnalysis AnalyzeHistories(const CSpellBook& book, std::string_view left,
                                 std::string_view right, bool withFinished, const SpellRuns* runs) {
  const Hand hands[] = {ReadHand(left), ReadHand(right)};
  HistoryAnalysis analysis;
  HandAnalysis& l = analysis.left;
  HandAnalysis& r = analysis.right;
  const HandJob jobs[] = {
      {hands[0].history, hands[1].history, withFinished ? &l.finished.spells : nullptr,
       &l.next.spells},
      {hands[1].history, hands[0].history, withFinished ? &r.finished.spells : nullptr,
       &r.next.spells},
  };
  MatchBook(book, runs, jobs);
  for (const int i : {0, 1}) {
    HandAnalysis& hand = i == 0 ? l : r;
    const Hand& own = hands[i];
    hand.cut = own.part.size() < own.raw.size();
    for (CSpellMatchList* list : {&hand.finished, &hand.next}) {
      list->history = own.history;
      list->otherHistory = hands[1 - i].history;
    }
  }
  return analysis;
}

CSpellMatchList FindFinishedSpells(const CSpellBook& book, std::string_view history,
                                   std::string_view otherHistory) {
  return OneHandList(book, history, otherHistory, true);
}

CSpellMatchList FindSpellsInProgress(const CSpellBook& book, std::string_view history,
                                     std::string_view otherHistory) {
  return OneHandList(book, history, otherHistory, false);
}

}  // namespace kr
