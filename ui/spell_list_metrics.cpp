#include "spell_list_metrics.h"

#include <QTextLayout>
#include <algorithm>
#include <cmath>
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
  QTextLayout layout;
  QTextLine line;
};

using SpellWidth = CListBook::SpellWidth;

constexpr float kUnmeasured = SpellWidth().plain;
// Gestures that are no printable ASCII may decode differently with each matched count.
constexpr float kRenderEachTime = -2.0f;

}  // namespace

CListMetrics::CListMetrics(const QFont& font) : base_(font) {
  for (FontTable* table : {&plain_, &bold_}) {
    table->font = font;
    // Kerning would make a run narrower than the sum of its characters.
    table->font.setKerning(false);
    table->font.setBold(table == &bold_);
    table->metrics = QFontMetricsF(table->font);
    table->advance.fill(-1);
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

qreal CListMetrics::Glyph(const FontTable& table, unsigned char c) {
  qreal& advance = table.advance[c];
  if (advance < 0) advance = table.metrics.horizontalAdvance(QChar(c));
  return advance;
}

qreal CListMetrics::CountWidth(std::int32_t matched) const {
  return Advance(FromUtf8(kr::MatchLine::CountText(matched)), kr::RunStyle::Plain);
}

const CListMetrics::FontTable& CListMetrics::Table(kr::RunStyle style) const {
  return style == kr::RunStyle::Plain ? plain_ : bold_;
}

const QFont& CListMetrics::Font(kr::RunStyle style) const { return Table(style).font; }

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

qreal CListMetrics::WidestMatchLine(const MatchLines& lines) const {
  const kr::CSpellMatchList& list = lines.list;
  if (list.spells.empty()) return 0;
  std::vector<SpellWidth>& widths = lines.book->Widths(plain_.font.key());
  const auto countWidth = [this](std::int32_t m) {
    if (m < 0 || static_cast<std::size_t>(m) >= countWidth_.size()) return CountWidth(m);
    qreal& width = countWidth_[static_cast<std::size_t>(m)];
    if (width < 0) width = CountWidth(m);
    return width;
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
    qreal width = countWidth(match.matched) + known.plain;
    for (std::size_t j = 0; j < static_cast<std::size_t>(match.matched); ++j) {
      const auto c = static_cast<unsigned char>(g[j]);
      width += Glyph(bold_, c) - Glyph(plain_, c);
    }
    widest = std::max(widest, width);
  }
  return widest;
}

SpellWidth CListMetrics::Measure(kr::SpellView spell, bool ascii) const {
  if (!table_) return {kRenderEachTime, 0};
  // The rest of the line with no gesture made: every gesture in it, plain. Printable ASCII
  // is one character a byte, measured without decoding.
  const std::string rest = kr::MatchLine::PartsOf(spell, 0).rest;
  qreal plain = 0;
  if (ascii)
    for (const char c : rest) plain += Glyph(plain_, static_cast<unsigned char>(c));
  else
    plain = Advance(FromUtf8(rest), kr::RunStyle::Plain);
  qreal boldExtra = 0;
  for (const char g : spell.gestures()) {
    const auto c = static_cast<unsigned char>(g);
    boldExtra += std::max<qreal>(0, Glyph(bold_, c) - Glyph(plain_, c));
  }
  // Rounded up, so that the bound stays a bound in single precision.
  return {std::nextafter(static_cast<float>(plain), INFINITY),
          std::nextafter(static_cast<float>(boldExtra), INFINITY)};
}
