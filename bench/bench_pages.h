#pragma once

#include <cstddef>
#include <string>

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

}  // namespace kr::bench
