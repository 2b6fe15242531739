#include "kr/matching.h"

#include <algorithm>
#include <span>
#include <utility>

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

// Every spell of the book once, against each hand, in book order. Returns whether the book's
// spells all have `matched` 0, which makes book order the key order.
bool MatchBook(const CSpellBook& book, std::span<const HandJob> jobs) {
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
  detail::SpellMatcher matcher;
  bool keyOrder = true;
  for (const CSpell& spell : book.spells()) {
    keyOrder = keyOrder && spell.matched == 0;
    if (spell.gestures.size() > depth && depth < reach)
      prepare(std::min(reach, static_cast<std::size_t>(book.LongestSpell())));
    matcher.Load(spell.gestures, reach);
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      const detail::SpellResult result = matcher.Match(turns[i]);
      if (result.finished && jobs[i].finished)
        jobs[i].finished->push_back({&spell, static_cast<std::int32_t>(spell.gestures.size())});
      if (result.next > 0 && jobs[i].next) jobs[i].next->push_back({&spell, result.next});
    }
  }
  return keyOrder;
}

// Puts the matches in CompareSpells order. Found in book order, which is the key order when
// `keyOrder`, they need only a stable order by `matched`, greatest first.
void SortMatches(std::vector<SpellMatch>& matches, bool keyOrder) {
  if (matches.size() < 2) return;
  const auto byMatched = [](const SpellMatch& a, const SpellMatch& b) {
    return a.matched > b.matched;
  };
  if (!keyOrder) {
    std::stable_sort(matches.begin(), matches.end(), [](const SpellMatch& a, const SpellMatch& b) {
      if (a.matched != b.matched) return a.matched > b.matched;
      return CompareSpellKeys(*a.spell, *b.spell) < 0;
    });
    return;
  }
  if (matches.size() <= 32) {
    // Insertion sort: stable, and no allocation for the short lists of a refresh.
    for (auto i = matches.begin() + 1; i != matches.end(); ++i)
      std::rotate(std::upper_bound(matches.begin(), i, *i, byMatched), i, i + 1);
    return;
  }
  std::stable_sort(matches.begin(), matches.end(), byMatched);
}

// The list of one hand, copies of its spells in CompareSpells order.
CSpellMatchList OneHandList(const CSpellBook& book, std::string_view history,
                            std::string_view otherHistory, bool finished) {
  CSpellMatchList list(book.count(), NormalizeGestures(history), NormalizeGestures(otherHistory));
  std::vector<SpellMatch> matches;
  const HandJob job{list.history, list.otherHistory, finished ? &matches : nullptr,
                    finished ? nullptr : &matches};
  SortMatches(matches, MatchBook(book, std::span(&job, 1)));
  list.spells.reserve(matches.size());
  for (const SpellMatch& m : matches)
    list.spells.emplace_back(m.spell->gestures, m.spell->name, m.matched);
  return list;
}

}  // namespace

HistoryAnalysis AnalyzeHistories(const CSpellBook& book, std::string_view left,
                                 std::string_view right, bool withFinished) {
  HistoryAnalysis analysis;
  analysis.left.history = NormalizeGestures(left);
  analysis.left.otherHistory = NormalizeGestures(right);
  analysis.right.history = analysis.left.otherHistory;
  analysis.right.otherHistory = analysis.left.history;
  HandMatches& l = analysis.left;
  HandMatches& r = analysis.right;
  const HandJob jobs[] = {
      {l.history, l.otherHistory, withFinished ? &l.finished : nullptr, &l.next},
      {r.history, r.otherHistory, withFinished ? &r.finished : nullptr, &r.next},
  };
  const bool keyOrder = MatchBook(book, jobs);
  for (std::vector<SpellMatch>* list : {&l.finished, &l.next, &r.finished, &r.next})
    SortMatches(*list, keyOrder);
  return analysis;
}

CSpellMatchList::CSpellMatchList(std::size_t count, std::string history, std::string otherHistory)
    : count(count), history(std::move(history)), otherHistory(std::move(otherHistory)) {}

void CSpellMatchList::SortSpells() { std::stable_sort(spells.begin(), spells.end(), SortsBefore); }

CSpellMatchList FindFinishedSpells(const CSpellBook& book, std::string_view history,
                                   std::string_view otherHistory) {
  return OneHandList(book, history, otherHistory, true);
}

CSpellMatchList FindSpellsInProgress(const CSpellBook& book, std::string_view history,
                                     std::string_view otherHistory) {
  return OneHandList(book, history, otherHistory, false);
}

}  // namespace kr
