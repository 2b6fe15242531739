#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_pages.h"
#include "kr/battle_import.h"
#include "kr/html_text.h"
#include "kr/page_reader.h"

namespace {

// The page as a browser saves it: the text of each line in a paragraph of its own.
std::string HtmlPage(const std::string& page) {
  std::string html = "<!DOCTYPE html>\n<html><head><title>Duel</title></head><body>\n<p>";
  html.reserve(page.size() * 2);
  for (const char c : page) {
    if (c == '\r') continue;
    if (c == '\n')
      html += "</p>\n<p>";
    else if (c == '>')
      html += "&gt;";
    else
      html += c;
  }
  return html + "</p>\n</body></html>\n";
}

void Count(benchmark::State& state, std::size_t bytes, const kr::BattleImport& result) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["page_bytes"] = static_cast<double>(bytes);
  state.counters["spells"] = static_cast<double>(result.book ? result.book->count() : 0);
}

// Clipboard text to book and histories, as a paste reads it, the book put in order.
void BM_ParsePage(benchmark::State& state, bool big) {
  const std::string page = big ? kr::bench::BigPage(10'000'000) : kr::bench::RealisticPage();
  kr::BattleImport result;
  for (auto _ : state) result = kr::ParseClipboardText(page);
  Count(state, page.size(), result);
}
BENCHMARK_CAPTURE(BM_ParsePage, realistic, false);
BENCHMARK_CAPTURE(BM_ParsePage, big_10MB, true)->Unit(benchmark::kMillisecond);

// The same page saved as HTML, to its text and then to book and histories.
void BM_ParseSavedHtml(benchmark::State& state) {
  const std::string html = HtmlPage(kr::bench::BigPage(10'000'000));
  kr::BattleImport result;
  for (auto _ : state) result = kr::ParseSavedPage(html);
  Count(state, html.size(), result);
}
BENCHMARK(BM_ParseSavedHtml)->Unit(benchmark::kMillisecond);

// The floor of a saved page's import: reading its file, as kr FILE and kr-analyze --page do.
void BM_ReadPageFile(benchmark::State& state) {
  const std::string page = kr::bench::BigPage(10'000'000);
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("kr-bench-page-" + std::to_string(::getpid()));
  std::ofstream(path, std::ios::binary)
      .write(page.data(), static_cast<std::streamsize>(page.size()));
  std::string error;
  for (auto _ : state)
    benchmark::DoNotOptimize(kr::ReadPageFile(path.string(), kr::kMaxPageBytes, error));
  std::filesystem::remove(path);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_ReadPageFile)->Unit(benchmark::kMillisecond);

}  // namespace
