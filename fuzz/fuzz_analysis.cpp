// The analysis alone against the reference matching: the input's first line is the left
// history, its second the right one, and every further line a spell of a book of its own,
// analysed spell by spell and by its runs; each built-in book is tried as well.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis_checks.h"
#include "kr/builtin_books.h"

namespace {

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t from = 0;;) {
    const std::size_t end = text.find('\n', from);
    lines.push_back(text.substr(from, end == std::string_view::npos ? end : end - from));
    if (end == std::string_view::npos) return lines;
    from = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> lines =
      Lines(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string_view left = lines[0];
  const std::string_view right = lines.size() > 1 ? lines[1] : std::string_view("B");

  kr::CSpellBook::Builder builder("Input");
  for (std::size_t i = 2; i < lines.size(); ++i)
    builder.AddSpell(lines[i], "Spell " + std::to_string(i));
  const kr::CSpellBook own = builder.Build();
  static const std::vector<std::unique_ptr<kr::CSpellBook>> books = [] {
    std::vector<std::unique_ptr<kr::CSpellBook>> all;
    for (const kr::BuiltInBookInfo& info : kr::kBuiltInBooks)
      all.push_back(kr::CreateBuiltInBook(info.kind));
    return all;
  }();

  for (const auto& book : books) {
    kr::fuzz::CheckAgainstReference(*book, left, right);
    kr::fuzz::CheckAnalysis(*book, kr::AnalyzeHistories(*book, left, right, true));
  }
  kr::fuzz::CheckAnalysis(own, kr::AnalyzeHistories(own, left, right, true));
  // By the book's runs, where lines come again.
  const kr::SpellRuns runs = kr::FindSpellRuns(own);
  kr::fuzz::CheckAnalysis(own, kr::AnalyzeHistories(own, left, right, true, &runs));
  // The reference retests every prefix length: long spells against long histories only as
  // far as that stays quick.
  const std::size_t turns = std::min(kr::kHistoryLimit, std::max(left.size(), right.size()));
  if (kr::fuzz::ReferenceCost(own, turns) < 1'000'000)
    kr::fuzz::CheckAgainstReference(own, left, right);
  return 0;
}
