#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <array>
#include <cmath>
#include <string_view>

#include "spell_list_content.h"

// Widths and positions of list lines in the list's font (plain, and bold for made and
// guessed gestures). Printable ASCII is measured from a table of advances, which is what the
// font gives for such text when nothing but its glyphs' advances spaces it: no kerning, no
// shaping, no letter or word spacing. Each advance is measured when first needed, so that a
// list that shows nothing measures nothing. Other text is measured by Qt.
class CListMetrics {
 public:
  explicit CListMetrics(const QFont& font);

  // The font the metrics were made for, as the list has it.
  const QFont& BaseFont() const { return base_; }
  const QFont& Font(kr::RunStyle style) const;
  qreal Ascent() const { return ascent_; }
  int LineHeight() const { return lineHeight_; }

  qreal Advance(const QString& text, kr::RunStyle style) const;
  qreal LineWidth(const ListLine& line) const;
  // The x of the left edge of the character at `column` (the line's width at its end).
  qreal XOfColumn(const ListLine& line, qsizetype column) const;
  // The column whose left edge is nearest to `x`, on a character boundary.
  qsizetype ColumnAtX(const ListLine& line, qreal x) const;

  // The widest match line, measured without rendering the lines: what depends only on the
  // spell is measured once per spell and kept in the lines' book for this font.
  qreal WidestMatchLine(const MatchLines& lines) const;

 private:
  struct FontTable {
    QFont font;
    QFontMetricsF metrics{QFont()};
    mutable std::array<qreal, 128> advance{};  // NaN: not measured yet
  };
  const FontTable& Table(kr::RunStyle style) const;
  // The advance of the printable ASCII character `c` in `table`'s font: read from the table
  // once measured, as it is on every line but the first that needs it.
  static qreal Glyph(const FontTable& table, unsigned char c) {
    const qreal advance = table.advance[c];
    return std::isnan(advance) ? MeasureGlyph(table, c) : advance;
  }
  static qreal MeasureGlyph(const FontTable& table, unsigned char c);
  bool IsTableText(const QString& text) const;
  static void MeasureGlyphs(const FontTable& table, std::string_view bytes);
  // The printable ASCII `ascii` in the plain font.
  qreal PlainWidth(std::string_view ascii) const;
  // What bold adds to the printable ASCII `gestures`; `eachAtLeastZero`: counting no gesture
  // that bold makes narrower.
  qreal BoldExtra(std::string_view gestures, bool eachAtLeastZero) const;
  // `ascii`: the spell's whole line is printable ASCII.
  CListBook::SpellWidth Measure(kr::SpellView spell, bool ascii) const;
  qreal CountWidth(std::int32_t matched) const;

  QFont base_;
  FontTable plain_;
  FontTable bold_;
  // False when something but the glyphs' advances spaces the font's text: then Qt measures
  // everything.
  bool table_ = true;
  mutable std::array<qreal, 64> countWidth_{};  // "m: " for the matched counts lists hold
  qreal ascent_ = 0;
  int lineHeight_ = 1;
};
