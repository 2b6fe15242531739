#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "kr/spell.h"

// Battle pages for the benchmarks, each a function of its size alone.
namespace kr::bench {

// A page of the usual shape: the standard book's few dozen spells between the page text.
std::string RealisticPage();

// A page of the usual shape grown to about `bytes`: spells of 1 to 8 gestures, both-hands ones
// among them, with names of about 100 bytes (a page of 100 MB holds some 900,000), and two
// short histories.
std::string BigPage(std::size_t bytes);

// The costliest shape for a report, about `bytes` long: spells of two random gestures against
// "??" on both hands, so that every spell is finished and in progress on both hands.
std::string EverySpellPage(std::size_t bytes);

// Thirty turns per hand, as a long duel gives them: a typical pair, and one whose last turns
// are unseen ("?"), which every spell of two or more gestures fits, so the lists are long.
struct Histories {
  const char* left;
  const char* right;
};
inline constexpr Histories kHistories[] = {
    {"BWFPSDWWFPSSDPWPFSSDWSwdPFPSDW", "BSSDWFPDDWFFDSPcwWWSPFDSPSDWcS"},
    {"BWFPSDWWFPSSDPWPFSSDWSwdPWF?S?", "BSSDWFPDDWFFDSPcwWWSPFDSP?SW??"},
};

// Spells as a game's page lists them: three to nine gestures, some two-handed, with names of
// a few words, about `nameLength` bytes. Each begins with the last turns of one of the
// typical histories, so that most of them are in progress for one hand or the other.
std::vector<CSpell> RealisticSpells(std::size_t count, std::size_t nameLength);

// A battle page of `count` RealisticSpells (no spell list at all for none) and the histories
// whose last turns are unseen, so that every spell is in progress for both hands.
std::string UnseenTurnsPage(std::size_t count, std::size_t nameLength);

}  // namespace kr::bench
