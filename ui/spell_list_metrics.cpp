#include "spell_list_metrics.h"

#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "utf8.h"

namespace {

// A laid-out run, for the text that the table does not measure.
struct RunLayout {
  explicit RunLayout(const QString& text, const QFont& font) : layout(text, font) {
    layout.beginLayout();
    line = layout.createLine();
    layout.endLayout();
  }
  // The line only refers into the layout, so the two are kept together while positions are asked
  // of it.
  QTextLayout layout;
  QTextLine line;
};

using SpellWidth = CListBook::SpellWidth;

// A default-constructed SpellWidth compares equal to this, so a fresh entry counts as not yet
// measured.
constexpr float kUnmeasured = SpellWidth().plain;
// Gestures that are no printable ASCII may decode differently with each matched count.
constexpr float kRenderEachTime = -2.0f;

// The advances of the printable ASCII `bytes` added up; NaN where one is not measured yet.
qreal SumOf(const std::array<qreal, 128>& advance, std::string_view bytes) {
  qreal sum = 0;
  for (const char b : bytes) sum += advance[static_cast<unsigned char>(b)];
  return sum;
}

}  // namespace

CListMetrics::CListMetrics(const QFont& font) : base_(font) {
  for (FontTable* table : {&plain_, &bold_}) {
    table->font = font;
    // Kerning would make a run narrower than the sum of its characters.
    table->font.setKerning(false);
    table->font.setBold(table == &bold_);
    table->metrics = QFontMetricsF(table->font);
    table->advance.fill(std::numeric_limits<qreal>::quiet_NaN());
  }
  // Unshaped, Latin and common characters are laid out by their glyphs' advances alone; letter
  // and word spacing would add to them.
  const bool letterSpaced =
      font.letterSpacing() != 0 &&
      !(font.letterSpacingType() == QFont::PercentageSpacing && font.letterSpacing() == 100);
  table_ =
      (font.styleStrategy() & QFont::PreferNoShaping) && !letterSpaced && font.wordSpacing() == 0;
  countWidth_.fill(-1);
  ascent_ = std::max(plain_.metrics.ascent(), bold_.metrics.ascent());
  const qreal descent = std::max(plain_.metrics.descent(), bold_.metrics.descent());
  lineHeight_ = std::max(1, static_cast<int>(std::ceil(ascent_ + descent)));
}

qreal CListMetrics::MeasureGlyph(const FontTable& table, unsigned char c) {
  return table.advance[c] = table.metrics.horizontalAdvance(QChar(c));
}

qreal CListMetrics::CountWidth(std::int32_t matched) const {
  return Advance(FromUtf8(kr::MatchLine::CountText(matched)), kr::RunStyle::Plain);
}

// Made and guessed gestures share the bold table.
const CListMetrics::FontTable& CListMetrics::Table(kr::RunStyle style) const {
  return style == kr::RunStyle::Plain ? plain_ : bold_;
}

const QFont& CListMetrics::Font(kr::RunStyle style) const { return Table(style).font; }

// Also guards the table lookups: a character that passes is a valid index into the 128 advances.
// Empty text passes and measures 0.
bool CListMetrics::IsTableText(const QString& text) const {
  if (!table_) return false;
  for (const QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
  return true;
}

qreal CListMetrics::Advance(const QString& text, kr::RunStyle style) const {
  const FontTable& table = Table(style);
  if (!IsTableText(text)) return table.metrics.horizontalAdvance(text);
  qreal width = 0;
  for (const QChar c : text) width += Glyph(table, static_cast<unsigned char>(c.unicode()));
  return width;
}

qreal CListMetrics::LineWidth(const ListLine& line) const {
  qreal width = 0;
  for (const ListRun& run : line) width += Advance(run.text, run.style);
  return width;
}

// Columns count UTF-16 units over all runs. With runs of 3 and 5 characters, column 4 passes the
// first run whole, adds its width and leaves 1 to look up in the second. A column past the end
// gives the line's full width.
qreal CListMetrics::XOfColumn(const ListLine& line, qsizetype column) const {
  qreal x = 0;
  for (const ListRun& run : line) {
    if (column <= 0) return x;
    if (column < run.text.size()) {
      if (IsTableText(run.text)) return x + Advance(run.text.first(column), run.style);
      const RunLayout layout(run.text, Font(run.style));
      return x + layout.line.cursorToX(static_cast<int>(column));
    }
    column -= run.text.size();
    x += Advance(run.text, run.style);
  }
  return x;
}

qsizetype CListMetrics::ColumnAtX(const ListLine& line, qreal x) const {
  qsizetype column = 0;
  qreal left = 0;
  for (const ListRun& run : line) {
    const qreal width = Advance(run.text, run.style);
    if (x < left + width) {
      if (!IsTableText(run.text)) {
        const RunLayout layout(run.text, Font(run.style));
        return column + layout.line.xToCursor(x - left);
      }
      const FontTable& table = Table(run.style);
      for (const QChar c : run.text) {
        const qreal advance = Glyph(table, static_cast<unsigned char>(c.unicode()));
        if (x < left + advance / 2) return column;
        left += advance;
        ++column;
      }
      return column;
    }
    left += width;
    column += run.text.size();
  }
  return column;
}

void CListMetrics::MeasureGlyphs(const FontTable& table, std::string_view bytes) {
  for (const char b : bytes) Glyph(table, static_cast<unsigned char>(b));
}

qreal CListMetrics::PlainWidth(std::string_view ascii) const {
  // Read straight from the table: an advance not measured yet makes the sum NaN.
  const qreal width = SumOf(plain_.advance, ascii);
  if (!std::isnan(width)) return width;
  MeasureGlyphs(plain_, ascii);
  return SumOf(plain_.advance, ascii);
}

qreal CListMetrics::BoldExtra(std::string_view gestures, bool eachAtLeastZero) const {
  // Read straight from the tables, as it is for every line: an advance not measured yet makes
  // the sum NaN, and only then are the gestures measured.
  const auto sum = [&] {
    qreal extra = 0;
    for (const char g : gestures) {
      const auto c = static_cast<unsigned char>(g);
      const qreal more = bold_.advance[c] - plain_.advance[c];
      extra += eachAtLeastZero && more < 0 ? 0 : more;
    }
    return extra;
  };
  const qreal extra = sum();
  if (!std::isnan(extra)) return extra;
  MeasureGlyphs(bold_, gestures);
  MeasureGlyphs(plain_, gestures);
  return sum();
}

qreal CListMetrics::WidestMatchLine(const MatchLines& lines) const {
  const kr::CSpellMatchList& list = lines.list;
  if (list.spells.empty()) return 0;
  std::vector<SpellWidth>& widths = lines.book->Widths(plain_.font.key());
  // The counts' few characters, measured once the lists show a line.
  if (countWidth_[0] < 0)
    for (std::size_t m = 0; m < countWidth_.size(); ++m)
      countWidth_[m] = CountWidth(static_cast<std::int32_t>(m));
  const auto countWidth = [this](std::int32_t m) {
    return m >= 0 && static_cast<std::size_t>(m) < countWidth_.size()
               ? countWidth_[static_cast<std::size_t>(m)]
               : CountWidth(m);
  };

  qreal widest = 0;
  for (const kr::SpellMatch& match : list.spells) {
    const kr::SpellView spell = lines.book->Spell(match.spell);
    SpellWidth& known = widths[match.spell];
    if (known.plain == kUnmeasured)
      known = lines.book->AsciiGestures(match.spell)
                  ? Measure(spell, lines.book->AsciiLine(match.spell))
                  : SpellWidth{kRenderEachTime, 0};
    // Most lines are ruled out by a bound: every gesture as wide as it can be.
    if (known.plain != kRenderEachTime &&
        countWidth(match.matched) + known.plain + known.boldExtra <= widest)
      continue;
    const std::string_view g = spell.gestures();
    if (known.plain == kRenderEachTime || match.matched < 0 ||
        static_cast<std::size_t>(match.matched) > g.size()) {
      const kr::MatchLine line(spell, match.matched, list.history, list.otherHistory);
      widest = std::max(widest, LineWidth(ToListLine(line)));
      continue;
    }
    // The made gestures leave the plain rest for the bold part of the line.
    const std::string_view made = g.substr(0, static_cast<std::size_t>(match.matched));
    widest = std::max(widest, countWidth(match.matched) + known.plain + BoldExtra(made, false));
  }
  return widest;
}

SpellWidth CListMetrics::Measure(kr::SpellView spell, bool ascii) const {
  if (!table_) return {kRenderEachTime, 0};
  // The rest of the line with no gesture made: every gesture in it, plain. Printable ASCII
  // is one character a byte, measured without decoding.
  const std::string rest = kr::MatchLine::PartsOf(spell, 0).rest;
  const qreal plain = ascii ? PlainWidth(rest) : Advance(FromUtf8(rest), kr::RunStyle::Plain);
  const qreal boldExtra = BoldExtra(spell.gestures(), true);
  // Rounded up, so that the bound stays a bound in single precision.
  return {std::nextafter(static_cast<float>(plain), INFINITY),
          std::nextafter(static_cast<float>(boldExtra), INFINITY)};
}
