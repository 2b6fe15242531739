/*
 * Writes the analysis of both hands as one JSON object or as text for people. Each public function
 * analyses the main pair of histories, then each other wizard's pair in turn, and passes every
 * hand to a helper that writes its finished and next lists through ForEachLine. Output order is
 * call order, and the caller must still call Finish() on the writer. Text from the page goes
 * through JsonString or Controls, because Text escapes nothing.
 */
#include "report.h"

#include <cstddef>
#include <string>
#include <vector>

#include "kr/gestures.h"
#include "kr/matching.h"
#include "kr/rendering.h"

namespace kr::cli {
namespace {

// These go out through Text: Controls would turn their 0x1b byte into the visible characters \x1b.
constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kBoldRed = "\x1b[1;31m";
constexpr std::string_view kReset = "\x1b[0m";

// A list's entries, each rendered into the one line kept for them and written at once.
template <typename WriteEntry>
void ForEachLine(const CSpellBook& book, const CSpellMatchList& list, WriteEntry write) {
  MatchLine line;
  const CSpellBook::Spells spells = book.spells();
  for (const SpellMatch& match : list.spells) {
    // The match holds only an index, so `book` must be the one that was analysed, with its spells
    // unchanged since.
    const SpellView spell = spells[match.spell];
    line.Render(spell, match.matched, list.history, list.otherHistory);
    write(spell, match, line);
  }
}

void JsonEntries(const CSpellBook& book, const CSpellMatchList& list, ReportWriter& out) {
  out.Text("[");
  bool first = true;
  ForEachLine(book, list, [&](SpellView spell, const SpellMatch& match, const MatchLine& line) {
    // The comma leads every entry but the first, so an empty list comes out as [].
    out.Text(first ? "{\"matched\":" : ",{\"matched\":").Number(match.matched);
    out.Text(",\"gestures\":").JsonString(spell.gestures());
    out.Text(",\"name\":").JsonString(spell.name());
    out.Text(",\"line\":").JsonString(line.Text());
    out.Text(",\"style\":").JsonString(line.StyleMask()).Text("}");
    first = false;
  });
  out.Text("]");
}

// The history, the illegal count and the status cover the whole raw history, even when the lists
// come from its end only. For the left hand's 'BFq' they give 1 and 'Left Hand: 3 gestures, 1
// illegal'.
void JsonHand(const CSpellBook& book, std::string_view label, std::string_view raw,
              const HandAnalysis& hand, ReportWriter& out) {
  out.Text("{\"history\":").JsonString(raw);
  out.Text(",\"illegal\":").Number(static_cast<long long>(CountIllegalGestures(raw)));
  out.Text(",\"status\":").JsonString(StatusLine(label, raw));
  // Both keys are absent when nothing was cut, so a reader must take a missing "cut" as false. A
  // history of 5000 characters is written in full, with "analysed" 4096.
  if (hand.cut)
    out.Text(",\"cut\":true,\"analysed\":").Number(static_cast<long long>(kHistoryLimit));
  out.Text(",\"finished\":");
  JsonEntries(book, hand.finished, out);
  out.Text(",\"next\":");
  JsonEntries(book, hand.next, out);
  out.Text("}");
}

void TextList(std::string_view heading, const CSpellBook& book, const CSpellMatchList& list,
              bool ansi, ReportWriter& out) {
  out.Text(heading).Text(":\n");
  if (list.spells.empty()) out.Text("  (none)\n");
  ForEachLine(book, list, [&](SpellView, const SpellMatch&, const MatchLine& line) {
    out.Text("  ");
    if (!ansi) {
      out.Controls(line.Text());
      return;
    }
    for (const StyledRun& run : line.Runs()) {
      if (run.style == RunStyle::Plain) {
        out.Controls(run.text);
        continue;
      }
      // Any style other than Plain and Made gets bold red. The reset after each run keeps its
      // style from spreading to the text that follows.
      out.Text(run.style == RunStyle::Made ? kBold : kBoldRed).Controls(run.text).Text(kReset);
    }
  });
}

void TextHand(const CSpellBook& book, std::string_view label, std::string_view raw,
              const HandAnalysis& hand, bool ansi, ReportWriter& out) {
  out.Text("\n").Text(StatusLine(label, raw)).Text("\n");
  // Controls keeps line feeds, so a raw history that holds some spans several lines here.
  out.Text("History: ").Controls(raw).Text("\n");
  if (hand.cut)
    out.Text("Analysed: its last ")
        .Number(static_cast<long long>(kHistoryLimit))
        .Text(" characters\n");
  TextList("Finished Spells", book, hand.finished, ansi, out);
  TextList("Next Spells", book, hand.next, ansi, out);
}

}  // namespace

void WriteJsonReport(const CSpellBook& book, std::string_view left, std::string_view right,
                     const std::optional<PageContents>& page, ReportWriter& out) {
  const HistoryAnalysis analysis = AnalyzeHistories(book, left, right, true);
  out.Text("{");
  // Without a page this key is left out, whereas "others" is still written, as an empty array.
  if (page) {
    out.Text("\"page\":{\"book\":").Bool(page->book);
    out.Text(",\"left\":").Bool(page->left).Text(",\"right\":").Bool(page->right);
    out.Text(",\"wizard\":").JsonString(page->wizard).Text("},");
  }
  out.Text("\"book\":").JsonString(book.name()).Text(",\"spells\":[");
  bool first = true;
  for (const SpellView spell : book.spells()) {
    out.Text(first ? "{\"gestures\":" : ",{\"gestures\":").JsonString(spell.gestures());
    out.Text(",\"name\":").JsonString(spell.name()).Text("}");
    first = false;
  }
  // Compares the whole raw histories of the main pair only: 'BF' against 'B' gives false, 2
  // characters against 1.
  out.Text("],\"consistent\":").Bool(HistoriesConsistent(left, right));
  out.Text(",\"left\":");
  JsonHand(book, kLeftHand, left, analysis.left, out);
  out.Text(",\"right\":");
  JsonHand(book, kRightHand, right, analysis.right, out);
  out.Text(",\"others\":[");
  if (page)
    for (const OtherWizard& other : page->others) {
      // Declared inside the loop, so the lists of one other wizard are freed before the next one
      // is analysed.
      const HistoryAnalysis hands =
          AnalyzeHistories(book, other.leftHistory, other.rightHistory, true);
      // The first element is known by its address, which works only while `other` is a reference;
      // a copy would put a comma before the first object too.
      out.Text(&other == &page->others.front() ? "{\"wizard\":" : ",{\"wizard\":");
      out.JsonString(other.name).Text(",\"left\":");
      JsonHand(book, kLeftHand, other.leftHistory, hands.left, out);
      out.Text(",\"right\":");
      JsonHand(book, kRightHand, other.rightHistory, hands.right, out);
      out.Text("}");
    }
  out.Text("]}\n");
}

void WriteTextReport(const CSpellBook& book, std::string_view left, std::string_view right,
                     bool ansi, bool listBook, ReportWriter& out,
                     std::span<const OtherWizard> others) {
  const HistoryAnalysis analysis = AnalyzeHistories(book, left, right, true);
  out.Text("Spell book: ").Controls(book.name()).Text("\n");
  if (listBook)
    for (const SpellView spell : book.spells()) {
      out.Text("  ");
      // The ready-made text may bypass escaping only if both parts are printable; otherwise each
      // part is escaped and the separator is put between them.
      if (spell.printableGestures() && spell.printableName())
        out.Text(spell.text());  // nothing in it to escape
      else
        out.Controls(spell.gestures()).Text(kNameSeparator).Controls(spell.name());
      out.Text("\n");
    }
  out.Text(HistoriesConsistent(left, right) ? "Histories: consistent\n"
                                            : "Histories: inconsistent\n");
  TextHand(book, kLeftHand, left, analysis.left, ansi, out);
  TextHand(book, kRightHand, right, analysis.right, ansi, out);
  for (const OtherWizard& other : others) {
    const HistoryAnalysis hands =
        AnalyzeHistories(book, other.leftHistory, other.rightHistory, true);
    out.Text("\nOther wizard:");
    // A wizard without a name still gets the heading, with no space after its colon.
    if (!other.name.empty()) out.Text(" ").Controls(other.name);
    out.Text("\n");
    TextHand(book, kLeftHand, other.leftHistory, hands.left, ansi, out);
    TextHand(book, kRightHand, other.rightHistory, hands.right, ansi, out);
  }
}

}  // namespace kr::cli
