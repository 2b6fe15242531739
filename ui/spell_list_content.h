#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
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

// The book whose spells the lists show, shared by them and kept alive while any of them
// shows its spells, with its measured widths in one font.
class CListBook {
 public:
  // What a spell's line measures whatever its matched count, but for "m: " and the made
  // gestures' extra width in bold: the rest of its line with no gesture made; and the most
  // that bold adds to its gestures.
  struct SpellWidth {
    float plain = -1.0f;  // negative: not measured, or measured by rendering each line
    float boldExtra = 0;
  };

  explicit CListBook(std::shared_ptr<const kr::CSpellBook> book);

  const kr::CSpellBook& Book() const { return *book_; }
  kr::SpellView Spell(std::uint32_t index) const { return spells_[index]; }
  // Printable ASCII gestures: one byte, one character, one fixed advance each, so that the
  // line's text follows from the core's without decoding it run by run.
  bool AsciiGestures(std::uint32_t index) const { return Spell(index).printableGestures(); }
  // The whole line printable ASCII: its length in characters is that of its UTF-16 text.
  bool AsciiLine(std::uint32_t index) const {
    const kr::SpellView spell = Spell(index);
    return spell.printableGestures() && spell.printableName();
  }

  // The widths measured in the font of `fontKey`, one per spell; those of another font are
  // dropped.
  std::vector<SpellWidth>& Widths(const QString& fontKey) const;

 private:
  std::shared_ptr<const kr::CSpellBook> book_;
  kr::CSpellBook::Spells spells_;  // the book's, in order
  mutable QString widthsFont_;
  mutable std::vector<SpellWidth> widths_;
};

// What a list shows of an analysis: one of its lists, whose entries are spells of `book`.
struct MatchLines {
  std::shared_ptr<const CListBook> book;
  kr::CSpellMatchList list;
};

// The text of a spell list: one line per match, rendered only when asked for. Every line ends
// in a line break, so that the text ends in an empty line, where the caret can go.
class CListContent {
 public:
  void SetMatches(MatchLines lines) { lines_ = std::move(lines); }

  // The match lines and the empty line after them.
  std::size_t LineCount() const { return MatchCount() + 1; }
  std::size_t MatchCount() const { return lines_.list.spells.size(); }
  ListLine Line(std::size_t index) const;
  QString LineText(std::size_t index) const;
  // The length of the line's text, without rendering it where that can be avoided.
  qsizetype LineLength(std::size_t index) const;
  // All lines, each but the last followed by "\n".
  QString Text() const;

  const MatchLines& Matches() const { return lines_; }

 private:
  kr::SpellView SpellOf(std::size_t index) const;

  MatchLines lines_;
};

// The runs of a core line, without its closing line break. Neighbouring runs of one style
// are decoded together, so that a name's UTF-8 sequences are never split.
ListLine ToListLine(const kr::MatchLine& line);

QString LineText(const ListLine& line);
