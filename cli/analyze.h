#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kr/spell.h"
#include "report.h"

namespace kr::cli {

// Imports a saved battle page (HTML read as its copied text) as the Paste command does with
// the clipboard's text: its book replaces `book`, each history it holds replaces `left` or
// `right`. The page's memory is released once it is read. Returns what the page held, or
// nothing when its spell list is too long (and then changes nothing).
std::optional<PageContents> ImportPage(std::string&& pageText, std::unique_ptr<CSpellBook>& book,
                                       std::string& left, std::string& right);

// Whether the report may use colour: only on a terminal, and neither with NO_COLOR set to a
// non-empty value nor with TERM=dumb. Null stands for a variable that is not set.
bool UseColour(bool terminal, const char* noColor, const char* term);

// The exit statuses of RunAnalyze.
enum ExitStatus : int {
  kDone = 0,
  kFailed = 1,      // a page that cannot be read, output that cannot be written, no memory
  kUsageError = 2,  // an unknown option or book, more than two histories
  kEmptyPage = 3,   // a page with neither a spell book marker nor a hand key
};

// The command line without the program name; returns the exit status. `colour` says
// whether the text report may use the terminal's bold and red.
int RunAnalyze(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err, bool colour);

// Says that memory ran out, as RunAnalyze does, for what runs before it; returns kFailed.
int ReportOutOfMemory(std::ostream& err);

}  // namespace kr::cli
