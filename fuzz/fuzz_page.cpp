// A pasted page from end to end: clipboard text to page, page to book, histories and other
// wizards (exactly as the first parser reads them), and the analysis, the lines and both
// reports of both hands against that book.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

#include "analysis_checks.h"
#include "fuzz_check.h"
#include "kr/battle_import.h"
#include "kr/builtin_books.h"
#include "kr/characters.h"
#include "kr/gestures.h"
#include "reference_page.h"
#include "report.h"

namespace {

// The text with every CR LF read as LF.
std::string LineFeedsOnly(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

void CheckPage(std::string_view clipboard, const std::string& page) {
  const std::string_view cut =
      clipboard.substr(0, std::min(clipboard.find('\0'), clipboard.size()));
  KR_FUZZ_CHECK(page.find('\0') == std::string::npos);
  for (std::size_t at = page.find('\n'); at != std::string::npos; at = page.find('\n', at + 1))
    KR_FUZZ_CHECK(at > 0 && page[at - 1] == '\r');
  KR_FUZZ_CHECK(LineFeedsOnly(page) == LineFeedsOnly(cut));
}

void CheckImport(const kr::BattleImport& import) {
  if (import.book) {
    const std::string& name = import.book->name();
    KR_FUZZ_CHECK(name.starts_with("Custom (#") && name.ends_with(")"));
    KR_FUZZ_CHECK(name.find('\r') == std::string::npos);
    for (const kr::SpellView spell : import.book->spells()) {
      KR_FUZZ_CHECK(!spell.gestures().empty() && !spell.name().empty() && spell.matched == 0);
      KR_FUZZ_CHECK(spell.gestures().find_first_of(" \r:") == std::string::npos);
      KR_FUZZ_CHECK(spell.name().find_first_of("\r:") == std::string::npos);
    }
  }
  for (const auto* history : {&import.leftHistory, &import.rightHistory})
    if (*history) KR_FUZZ_CHECK((*history)->find_first_of(" \r") == std::string::npos);
  KR_FUZZ_CHECK(import.others.size() <= kr::kMaxOtherWizards);
  if (!import.leftHistory) KR_FUZZ_CHECK(import.wizard.empty() && import.others.empty());
  for (const kr::OtherWizard& other : import.others) {
    KR_FUZZ_CHECK(other.name.find('\r') == std::string::npos);
    KR_FUZZ_CHECK(other.leftHistory.find_first_of(" \r") == std::string::npos);
    KR_FUZZ_CHECK(other.rightHistory.find_first_of(" \r") == std::string::npos);
  }
}

// The one-pass reader gives what the first parser gave.
void CheckAgainstFirstParser(const kr::BattleImport& import, std::string_view page) {
  const std::string difference =
      kr::reference::DifferenceBetween(import, kr::reference::ParsePage(page));
  if (!difference.empty()) kr::fuzz::Broken(difference.c_str(), __FILE__, __LINE__);
}

// The text report sends no control character of the page to the terminal: what is left
// without the report's own bold, red and reset.
void CheckReport(std::string_view styled) {
  std::string report;
  for (std::size_t pos = 0; pos < styled.size();) {
    const auto own = [&](std::string_view escape) {
      return styled.substr(pos).starts_with(escape);
    };
    if (own("\x1b[1;31m")) {
      pos += 7;
    } else if (own("\x1b[1m") || own("\x1b[0m")) {
      pos += 4;
    } else {
      report += styled[pos++];
    }
  }
  for (std::size_t pos = 0; pos < report.size();) {
    const kr::Utf8Character c = kr::NextCharacter(report, pos);
    if (c.valid) {
      KR_FUZZ_CHECK(c.codePoint == '\n' || (c.codePoint >= 0x20 && c.codePoint != 0x7F));
      KR_FUZZ_CHECK(c.codePoint < 0x80 || c.codePoint > 0x9F);
    } else {
      KR_FUZZ_CHECK(c.codePoint > 0x9F);
    }
    pos += c.length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view clipboard(reinterpret_cast<const char*>(data), size);
  const std::string page = kr::ClipboardTextToPage(clipboard);
  CheckPage(clipboard, page);
  const kr::BattleImport import = kr::ParseClipboardText(clipboard);
  CheckImport(import);
  CheckAgainstFirstParser(import, page);
  CheckAgainstFirstParser(kr::ParseBattlePage(page), page);
  CheckAgainstFirstParser(kr::ParseBattlePage(clipboard), clipboard);

  static const auto standard = kr::CreateBuiltInBook(kr::BuiltInBook::Standard);
  const kr::CSpellBook& book = import.book ? *import.book : *standard;
  const std::string left = import.leftHistory.value_or("B");
  const std::string right = import.rightHistory.value_or("B");

  const kr::HistoryAnalysis analysis = kr::AnalyzeHistories(book, left, right, true);
  kr::fuzz::CheckAnalysis(book, analysis);
  KR_FUZZ_CHECK(kr::CountIllegalGestures(left) <= kr::CountCharacters(left));
  // The reference retests every prefix: only where that stays cheap.
  const std::size_t turns =
      std::max(analysis.left.next.history.size(), analysis.right.next.history.size());
  if (kr::fuzz::ReferenceCost(book, turns) < 4'000'000)
    kr::fuzz::CheckAgainstReference(book, left, right);

  for (bool ansi : {false, true}) {
    std::ostringstream report;
    kr::cli::ReportWriter writer(report);
    kr::cli::WriteTextReport(book, left, right, ansi, true, writer, import.others);
    writer.Finish();
    CheckReport(report.str());
  }
  // The JSON, written by hand as it goes, is one valid object on one line, whatever the page.
  std::ostringstream json;
  kr::cli::ReportWriter writer(json);
  kr::cli::PageContents held;
  held.book = import.book != nullptr;
  held.left = import.leftHistory.has_value();
  held.right = import.rightHistory.has_value();
  held.wizard = import.wizard;
  held.others = import.others;
  kr::cli::WriteJsonReport(book, left, right, held, writer);
  writer.Finish();
  const std::string text = json.str();
  KR_FUZZ_CHECK(text.ends_with("}\n") && text.find('\n') == text.size() - 1);
  KR_FUZZ_CHECK(nlohmann::json::accept(text));
  return 0;
}
