#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kr/battle_import.h"
#include "kr/spell.h"
#include "report_writer.h"

// kr-analyze's two reports of both hands' analysis, each written as it is made: one entry of a
// list at a time, whatever the size of the book or the lists.
namespace kr::cli {

// What a battle page held: a spell book marker, a left-hand key, a right-hand key, the first
// wizard's name and the wizards after the first.
struct PageContents {
  bool book = false;
  bool left = false;
  bool right = false;
  std::string wizard;
  std::vector<OtherWizard> others;
};

// One JSON object on one line: with `page`, first what the page held; then the book and its
// spells, whether the histories are consistent, and each hand's history, counts, status line
// and lists, every entry with its line and the line's style mask; last the page's other
// wizards, each with both hands as those (none without `page`).
void WriteJsonReport(const CSpellBook& book, std::string_view left, std::string_view right,
                     const std::optional<PageContents>& page, ReportWriter& out);

// The same for people, every text from the page written as by EscapeControls; `ansi` adds the
// terminal's bold and red, `listBook` the book's spells under its name; a section for each of
// `others` ends it.
void WriteTextReport(const CSpellBook& book, std::string_view left, std::string_view right,
                     bool ansi, bool listBook, ReportWriter& out,
                     std::span<const OtherWizard> others = {});

}  // namespace kr::cli
