#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <array>

#include "spell_list_content.h"

// Glyphs gathered for drawing in one call: indexes into a font and their baseline origins.
struct GlyphBatch {
  QList<quint32> indexes;
  QList<QPointF> positions;
};

// Widths and positions of list lines in the list's font (plain, and bold for made and
// guessed gestures). Printable ASCII is measured from a table of advances, which is what
// the font gives for such text once kerning is off, and drawn from a table of glyphs; other
// text is shaped by Qt.
class CListMetrics {
 public:
  explicit CListMetrics(const QFont& font);

  const QFont& Font(kr::RunStyle style) const;
  const QRawFont& RawFont(kr::RunStyle style) const;
  // Adds the glyphs of `text` drawn from `origin` on the baseline, those left of `right`;
  // false, adding nothing, for text that the table does not hold.
  bool AddGlyphs(const QString& text, kr::RunStyle style, QPointF origin, qreal right,
                 GlyphBatch& batch) const;
  qreal Ascent() const { return ascent_; }
  int LineHeight() const { return lineHeight_; }

  qreal Advance(const QString& text, kr::RunStyle style) const;
  qreal LineWidth(const ListLine& line) const;
  // The x of the left edge of the character at `column` (the line's width at its end).
  qreal XOfColumn(const ListLine& line, qsizetype column) const;
  // The column whose left edge is nearest to `x`, on a character boundary.
  qsizetype ColumnAtX(const ListLine& line, qreal x) const;

  // The widest match line, measured without rendering the lines: what depends only on the
  // spell is measured once per spell and kept while the spells live.
  qreal WidestMatchLine(const MatchLines& lines) const;

  // What a spell's line measures whatever its matched count, but for "m: " and the made
  // gestures' extra width in bold: a blank, its gestures plain, " - " and its name; and the
  // most that bold adds to its gestures.
  struct SpellWidth {
    float plain = -1.0f;  // negative: not measured, or measured by rendering each line
    float boldExtra = 0;
  };

 private:
  struct FontTable {
    QFont font;
    QFontMetricsF metrics{QFont()};
    QRawFont raw;
    std::array<qreal, 128> advance{};
    std::array<quint32, 128> glyph{};
  };
  const FontTable& Table(kr::RunStyle style) const;
  bool IsTableText(const QString& text) const;
  SpellWidth Measure(const kr::CSpell& spell) const;

  FontTable plain_;
  FontTable bold_;
  // False when a font lacks a glyph for some printable character: then Qt measures and
  // draws everything.
  bool table_ = true;
  std::array<qreal, 64> countWidth_{};  // "m: " for the matched counts lists hold
  qreal ascent_ = 0;
  int lineHeight_ = 1;
};
