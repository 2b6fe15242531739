#pragma once

#include <QString>
#include <string_view>

enum class Hand { Left, Right };

// The texts of the window that name a hand, in the user's language: the only place in the
// window that spells out "Left Hand" and "Right Hand".

// "Left Hand" or "Right Hand": the status line's first words and the printout's headings.
QString HandName(Hand hand);

// The hand's status line for its raw history: 'Left Hand: 3 gestures, 1 illegal' for 'BFq'.
// The gestures are the history's characters, illegal ones included.
QString StatusLine(Hand hand, std::string_view rawHistory);

// The status icon's tooltip for the two raw histories, whose consistency the icon shows:
// "Histories consistent", or "Histories inconsistent: " and what makes them so, in the
// fields' own counts: "5 and 4 gestures" (left, then right) or, for fields of one length,
// "3 gestures each"; then, where either has illegal characters, ", 1 illegal" with the
// number of both together. 'BFPqD' and 'BFPS': "Histories inconsistent: 5 and 4 gestures,
// 1 illegal".
QString StatusIconTip(bool consistent, std::string_view left, std::string_view right);
