#pragma once

#include <QString>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "kr/matching.h"
#include "kr/rendering.h"

// A piece of one list line in one style; no line break.
struct ListRun {
  QString text;
  kr::RunStyle style = kr::RunStyle::Plain;

  bool operator==(const ListRun&) const = default;
};
using ListLine = std::vector<ListRun>;

// Matches whose spells live in `owner` (a book or a match list), which the lines keep alive.
// `spells` and `spellCount` name the array the matches point into, so that what is known of
// each spell can be kept per index while the owner lives.
struct MatchLines {
  std::shared_ptr<const void> owner;
  const kr::CSpell* spells = nullptr;
  std::size_t spellCount = 0;
  std::vector<kr::SpellMatch> matches;
  std::string history;
  std::string otherHistory;
};

// The text of a spell list: one line per match, rendered only when asked for, then whatever
// was appended after them. Every match line ends in a line break, so the appended text
// begins a line of its own; the last line is open and may be empty.
class CListContent {
 public:
  CListContent();

  void SetMatches(MatchLines lines);
  // Appends `text` to the open line; each "\n" in it begins a new line.
  void Append(const QString& text, kr::RunStyle style);

  std::size_t LineCount() const { return lines_.matches.size() + tail_.size(); }
  std::size_t MatchCount() const { return lines_.matches.size(); }
  ListLine Line(std::size_t index) const;
  QString LineText(std::size_t index) const;
  // The length of the line's text without rendering it where that can be avoided.
  qsizetype LineLength(std::size_t index) const;
  // All lines, each but the last followed by "\n".
  QString Text() const;

  const MatchLines& Matches() const { return lines_; }

 private:
  MatchLines lines_;
  std::vector<ListLine> tail_;
};

// The runs of one match line, without its closing line break. Neighbouring runs of one style
// are decoded together, so that a name's UTF-8 sequences are never split.
ListLine RenderListLine(const kr::SpellMatch& match, const std::string& history,
                        const std::string& otherHistory);

QString LineText(const ListLine& line);

// True when every byte is printable ASCII: one byte is one character of one fixed advance.
bool IsPrintableAscii(const std::string& bytes);
