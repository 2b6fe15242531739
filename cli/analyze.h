#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kr/rendering.h"
#include "kr/spell.h"

namespace kr::cli {

// Text from a page made safe for a terminal: control characters (C0 but the line feed, DEL,
// C1) and the stray bytes 0x80 to 0x9F, which 8-bit terminals take as C1, written as
// "\x1b" or, for a C1 character, "\u009b". Everything else stays as it is.
std::string ShowControls(std::string_view text);

// The line's text with made gestures in ANSI bold and guessed ones in bold red, its
// controls shown as by ShowControls.
std::string AnsiLine(const MatchLine& line);

// The whole analysis of both hands against `book`, as one JSON object.
nlohmann::ordered_json AnalysisJson(const CSpellBook& book, std::string_view left,
                                    std::string_view right);

// The same analysis for people, every text from the page shown as by ShowControls; `ansi`
// adds the terminal's bold and red, `listBook` the book's spells under its name.
std::string AnalysisText(const CSpellBook& book, std::string_view left, std::string_view right,
                         bool ansi, bool listBook = false);

// Applies a battle page as the clipboard would hold it: its book replaces `book`, each
// history it holds replaces `left` or `right`. True when the page had a book.
bool ApplyPage(std::string_view clipboardText, std::unique_ptr<CSpellBook>& book, std::string& left,
               std::string& right);

// Whether the report may use colour: only on a terminal, and neither with NO_COLOR set to a
// non-empty value nor with TERM=dumb. Null stands for a variable that is not set.
bool UseColour(bool terminal, const char* noColor, const char* term);

// The command line without the program name; returns the exit status (0 done, 1 a page
// that cannot be read, output that cannot be written or memory that ran out, 2 a usage
// error). `colour` says whether the text report may use the terminal's bold and red.
int RunAnalyze(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err, bool colour);

}  // namespace kr::cli
