/*
 * Turns a list of matches into what the view needs: styled runs for painting, plain text for
 * copying, and lengths for offsets. Line() is the general way through kr::MatchLine and
 * ToListLine(); LineText() and LineLength() take shorter ways when the book says the spell is
 * ASCII. All of them must agree on a line's characters, since columns found in the runs are used
 * as indexes into the text.
 */
#include "spell_list_content.h"

#include <utility>

#include "utf8.h"

// The spells are read through book_, as `book` is empty after the move; book_ must therefore be
// initialised first, and the pointer must not be null.
CListBook::CListBook(std::shared_ptr<const kr::CSpellBook> book)
    : book_(std::move(book)), spells_(book_->spells()) {}

// Holds widths for one font at a time: another key replaces them all with blank entries.
std::vector<CListBook::SpellWidth>& CListBook::Widths(const QString& fontKey) const {
  if (widthsFont_ != fontKey || widths_.size() != spells_.size()) {
    widthsFont_ = fontKey;
    widths_.assign(spells_.size(), SpellWidth());
  }
  return widths_;
}

// Joins neighbouring runs of one style and decodes them together, so that a UTF-8 character
// divided between them stays whole. The final line break is dropped, and a piece left empty adds
// no run.
ListLine ToListLine(const kr::MatchLine& line) {
  ListLine runs;
  std::string piece;
  kr::RunStyle style = kr::RunStyle::Plain;
  const auto flush = [&] {
    if (!piece.empty()) runs.push_back({FromUtf8(piece), style});
    piece.clear();
  };
  for (const kr::StyledRun& run : line.Runs()) {
    if (run.style != style) flush();
    style = run.style;
    piece += run.text;
  }
  if (!piece.empty() && piece.back() == '\n') piece.pop_back();
  flush();
  return runs;
}

QString LineText(const ListLine& line) {
  QString text;
  for (const ListRun& run : line) text += run.text;
  return text;
}

kr::SpellView CListContent::SpellOf(std::size_t index) const {
  return lines_.book->Spell(lines_.list.spells[index].spell);
}

// An index past the matches gives an empty line, such as the one after the last line break.
ListLine CListContent::Line(std::size_t index) const {
  if (index >= MatchCount()) return ListLine();
  const kr::CSpellMatchList& list = lines_.list;
  return ToListLine(
      kr::MatchLine(SpellOf(index), list.spells[index].matched, list.history, list.otherHistory));
}

QString CListContent::LineText(std::size_t index) const {
  if (index >= MatchCount() || !lines_.book->AsciiGestures(lines_.list.spells[index].spell))
    return ::LineText(Line(index));
  // The runs before the name are ASCII, so the line decodes as its runs do.
  std::string text;
  kr::MatchLine::AppendText(SpellOf(index), lines_.list.spells[index].matched, text);
  // Removes the line break that AppendText() puts at the end, as ToListLine() does for the runs.
  text.pop_back();
  return FromUtf8(text);
}

qsizetype CListContent::LineLength(std::size_t index) const {
  // In ASCII a byte is one UTF-16 unit, so the length is known without building the text.
  if (index < MatchCount() && lines_.book->AsciiLine(lines_.list.spells[index].spell))
    return static_cast<qsizetype>(
        kr::MatchLine::Length(SpellOf(index), lines_.list.spells[index].matched));
  return LineText(index).size();
}

QString CListContent::Text() const {
  QString text;
  for (std::size_t i = 0; i < MatchCount(); ++i) {
    text += LineText(i);
    text += QLatin1Char('\n');
  }
  return text;
}
