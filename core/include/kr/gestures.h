#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kr {

// The history's gesture characters, upper-cased, in order; everything else dropped.
std::string NormalizeGestures(std::string_view history);

// Number of characters of a raw history that are no legal gesture characters. Characters are
// those of UTF-8 (see CountCharacters), so "ä" is one illegal character, not two.
std::size_t CountIllegalGestures(std::string_view history);

// 'Left Hand: 3 gestures, 1 illegal' for label "Left Hand" and raw history 'BFq'; the number
// of gestures is the number of characters.
std::string StatusLine(std::string_view handLabel, std::string_view rawHistory);

// True (the ok icon) when neither raw history has an illegal character and both have the
// same number of characters.
bool HistoriesConsistent(std::string_view left, std::string_view right);

}  // namespace kr
