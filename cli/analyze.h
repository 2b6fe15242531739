#pragma once

#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "kr/rendering.h"
#include "kr/spell.h"

namespace kr::cli {

// The line's text with made gestures in ANSI bold and guessed ones in bold red.
std::string AnsiLine(const RenderedLine& line);

// The whole analysis of both hands against `book`, as one JSON object.
nlohmann::ordered_json AnalysisJson(const CSpellBook& book, std::string_view left,
                                    std::string_view right);

// The same analysis for people; `ansi` adds the terminal's bold and red, `listBook` the
// book's spells under its name.
std::string AnalysisText(const CSpellBook& book, std::string_view left, std::string_view right,
                         bool ansi, bool listBook = false);

// Applies a battle page as the clipboard would hold it: its book replaces `book`, each
// history it holds replaces `left` or `right`. True when the page had a book.
bool ApplyPage(std::string_view clipboardText, std::unique_ptr<CSpellBook>& book, std::string& left,
               std::string& right);

// The command line without the program name; returns the exit status (0 done, 1 a page
// that cannot be read, 2 a usage error). `terminal` says whether `out` is a terminal.
int RunAnalyze(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err, bool terminal);

}  // namespace kr::cli
