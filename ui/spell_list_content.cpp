#include "spell_list_content.h"

#include <utility>

#include "utf8.h"

namespace {

qsizetype DecimalDigits(std::int32_t number) {
  return static_cast<qsizetype>(std::to_string(number).size());
}

// A line whose text follows from its spell without rendering: one character per gesture.
bool IsPlainLine(const kr::SpellMatch& match) {
  return match.matched >= 0 &&
         static_cast<std::size_t>(match.matched) <= match.spell->gestures.size() &&
         IsPrintableAscii(match.spell->gestures);
}

}  // namespace

bool IsPrintableAscii(const std::string& bytes) {
  for (const char c : bytes)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}

ListLine RenderListLine(const kr::SpellMatch& match, const std::string& history,
                        const std::string& otherHistory) {
  const kr::RenderedLine rendered = kr::RenderMatchLine(match, history, otherHistory);
  ListLine line;
  std::string piece;
  kr::RunStyle style = kr::RunStyle::Plain;
  const auto flush = [&] {
    if (!piece.empty()) line.push_back({FromUtf8(piece), style});
    piece.clear();
  };
  for (const kr::StyledRun& run : rendered.runs) {
    if (run.style != style) flush();
    style = run.style;
    piece += run.text;
  }
  if (!piece.empty() && piece.back() == '\n') piece.pop_back();
  flush();
  return line;
}

QString LineText(const ListLine& line) {
  QString text;
  for (const ListRun& run : line) text += run.text;
  return text;
}

CListContent::CListContent() : tail_(1) {}

void CListContent::SetMatches(MatchLines lines) {
  lines_ = std::move(lines);
  tail_.assign(1, ListLine());
}

void CListContent::Append(const QString& text, kr::RunStyle style) {
  qsizetype start = 0;
  while (true) {
    const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
    const QString piece = text.mid(start, end < 0 ? -1 : end - start);
    if (!piece.isEmpty()) {
      ListLine& open = tail_.back();
      if (!open.empty() && open.back().style == style)
        open.back().text += piece;
      else
        open.push_back({piece, style});
    }
    if (end < 0) break;
    tail_.emplace_back();
    start = end + 1;
  }
}

ListLine CListContent::Line(std::size_t index) const {
  if (index < lines_.matches.size())
    return RenderListLine(lines_.matches[index], lines_.history, lines_.otherHistory);
  index -= lines_.matches.size();
  return index < tail_.size() ? tail_[index] : ListLine();
}

QString CListContent::LineText(std::size_t index) const { return ::LineText(Line(index)); }

qsizetype CListContent::LineLength(std::size_t index) const {
  if (index >= lines_.matches.size()) return LineText(index).size();
  const kr::SpellMatch& match = lines_.matches[index];
  const kr::CSpell& spell = *match.spell;
  // "m: " + made gestures + " " + the rest + " - " + name
  if (!IsPlainLine(match)) return LineText(index).size();
  const qsizetype name =
      IsPrintableAscii(spell.name) ? qsizetype(spell.name.size()) : FromUtf8(spell.name).size();
  return DecimalDigits(match.matched) + 6 + qsizetype(spell.gestures.size()) + name;
}

QString CListContent::Text() const {
  QString text;
  for (std::size_t i = 0; i < lines_.matches.size(); ++i) {
    const kr::SpellMatch& match = lines_.matches[i];
    const std::string& g = match.spell->gestures;
    const std::string& name = match.spell->name;
    if (!IsPlainLine(match)) {
      text += LineText(i);
    } else {
      // As the runs decode: the gestures are ASCII, so the name decodes on its own.
      const auto m = static_cast<qsizetype>(match.matched);
      text += QString::number(match.matched);
      text += QLatin1String(": ");
      text += QLatin1String(g.data(), m);
      text += QLatin1Char(' ');
      text += QLatin1String(g.data() + m, qsizetype(g.size()) - m);
      text += QLatin1String(" - ");
      if (IsPrintableAscii(name))
        text += QLatin1String(name.data(), qsizetype(name.size()));
      else
        text += FromUtf8(name);
    }
    text += QLatin1Char('\n');
  }
  for (std::size_t i = 0; i < tail_.size(); ++i) {
    if (i > 0) text += QLatin1Char('\n');
    text += ::LineText(tail_[i]);
  }
  return text;
}
