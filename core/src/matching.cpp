#include "kr/matching.h"

#include <algorithm>
#include <array>
#include <span>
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

// Every spell of the book once, against each hand, in book order.
void MatchBook(const CSpellBook& book, std::span<const HandJob> jobs) {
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
  // Room for the few matches of a refresh at once, rather than growing one by one.
  const std::size_t room = std::min<std::size_t>(book.count(), 32);
  for (const HandJob& job : jobs)
    for (std::vector<SpellMatch>* list : {job.finished, job.next})
      if (list) list->reserve(room);
  const CSpellBook::Spells spells = book.spells();
  detail::SpellMatcher matcher;
  for (std::size_t index = 0; index < spells.size(); ++index) {
    const SpellView spell = spells[index];
    const std::string_view gestures = spell.gestures();
    if (gestures.size() > depth && depth < reach)
      prepare(std::min(reach, static_cast<std::size_t>(book.LongestSpell())));
    matcher.Load(gestures, reach);
    const auto entry = static_cast<std::uint32_t>(index);
    const auto note = [&](const HandJob& job, const detail::SpellResult& result) {
      if (result.finished && job.finished)
        job.finished->push_back({entry, static_cast<std::int32_t>(gestures.size())});
      if (result.next > 0 && job.next) job.next->push_back({entry, result.next});
    };
    if (jobs.size() == 2) {
      const std::array<detail::SpellResult, 2> results = matcher.Match(turns[0], turns[1]);
      note(jobs[0], results[0]);
      note(jobs[1], results[1]);
      continue;
    }
    for (std::size_t i = 0; i < jobs.size(); ++i) note(jobs[i], matcher.Match(turns[i]));
  }
}

// Puts the matches in CompareSpells order. Found in book order, which is the key order (every
// spell of a book has `matched` 0), they need only a stable order by `matched`, greatest
// first: a counting pass, as the counts are at most the turns of a history.
void SortMatches(std::vector<SpellMatch>& matches) {
  if (matches.size() < 2) return;
  const auto byMatched = [](const SpellMatch& a, const SpellMatch& b) {
    return a.matched > b.matched;
  };
  if (matches.size() <= 32) {
    // Insertion sort: stable, and no allocation for the short lists of a refresh.
    for (auto i = matches.begin() + 1; i != matches.end(); ++i)
      std::rotate(std::upper_bound(matches.begin(), i, *i, byMatched), i, i + 1);
    return;
  }
  std::int32_t most = 0;
  for (const SpellMatch& match : matches) most = std::max(most, match.matched);
  // starts[c]: where the first match with `matched` c goes; the greatest come first.
  std::vector<std::size_t> starts(static_cast<std::size_t>(most) + 2, 0);
  for (const SpellMatch& match : matches)
    ++starts[static_cast<std::size_t>(most - match.matched) + 1];
  for (std::size_t c = 1; c < starts.size(); ++c) starts[c] += starts[c - 1];
  std::vector<SpellMatch> sorted(matches.size());
  for (const SpellMatch& match : matches)
    sorted[starts[static_cast<std::size_t>(most - match.matched)]++] = match;
  matches = std::move(sorted);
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
  MatchBook(book, std::span(&job, 1));
  SortMatches(list.spells);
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

HistoryAnalysis AnalyzeHistories(const CSpellBook& book, std::string_view left,
                                 std::string_view right, bool withFinished) {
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
  MatchBook(book, jobs);
  for (const int i : {0, 1}) {
    HandAnalysis& hand = i == 0 ? l : r;
    const Hand& own = hands[i];
    hand.cut = own.part.size() < own.raw.size();
    for (CSpellMatchList* list : {&hand.finished, &hand.next}) {
      SortMatches(list->spells);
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
