#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kr {

// A text of the core that the window shows in the user's language. The translation tool reads
// it as a text of `context` to translate; here it is the text itself, so kr-analyze and
// everything else without translations keep the English.
#define KR_TRANSLATABLE(context, text) text

// The hands as the window, the printout and kr-analyze name them.
inline constexpr std::string_view kLeftHand = KR_TRANSLATABLE("Hand", "Left Hand");
inline constexpr std::string_view kRightHand = KR_TRANSLATABLE("Hand", "Right Hand");

// The history's gesture characters, upper-cased, in order; everything else dropped.
std::string NormalizeGestures(std::string_view history);

// The turns of a raw history: the characters that its normalized history keeps, one a turn.
std::size_t CountTurns(std::string_view history);

// Number of characters of a raw history that are no legal gesture characters. Characters are
// those of UTF-8 (see CountCharacters), so "ä" is one illegal character, not two.
std::size_t CountIllegalGestures(std::string_view history);

// 'Left Hand: 3 gestures, 1 illegal' for label kLeftHand and raw history 'BFq'; the number
// of gestures is the number of characters.
std::string StatusLine(std::string_view handLabel, std::string_view rawHistory);

// True (the ok icon) when neither raw history has an illegal character and both have the
// same number of characters.
bool HistoriesConsistent(std::string_view left, std::string_view right);

}  // namespace kr
