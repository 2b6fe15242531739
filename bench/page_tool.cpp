// What bench/analyze_page.sh needs beside kr-analyze:
//   page_tool big BYTES FILE      writes BigPage of about BYTES to FILE
//   page_tool every BYTES FILE    writes EverySpellPage of about BYTES to FILE
//   page_tool unseen SPELLS FILE  writes UnseenTurnsPage of SPELLS spells, with names as
//                                 the panel benchmark's book has them, to FILE
//   page_tool floor PAGE BYTES    the floor of a report: reads PAGE as kr-analyze does and
//                                 writes BYTES bytes to standard output in pieces
//   page_tool parse PAGE RUNS     the parser's share of kr-analyze's time, the making of the
//                                 page's book included: the median of RUNS imports of PAGE as
//                                 kr-analyze imports it, in milliseconds
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "bench_pages.h"
#include "kr/battle_import.h"
#include "kr/page_reader.h"

namespace {

int Usage() {
  std::cerr << "usage: page_tool big|every BYTES FILE | page_tool unseen SPELLS FILE |"
               " page_tool floor PAGE BYTES | page_tool parse PAGE RUNS\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Usage();
  const std::string what = argv[1];
  if (what == "big" || what == "every" || what == "unseen") {
    const std::size_t size = std::strtoull(argv[2], nullptr, 10);
    const std::string page = what == "big"     ? kr::bench::BigPage(size)
                             : what == "every" ? kr::bench::EverySpellPage(size)
                                               : kr::bench::UnseenTurnsPage(size, 18);
    std::ofstream file(argv[3], std::ios::binary);
    file.write(page.data(), static_cast<std::streamsize>(page.size()));
    return file.flush() ? 0 : 1;
  }
  if (what != "floor" && what != "parse") return Usage();
  std::string error;
  const auto page = kr::ReadPageFile(argv[2], kr::kMaxPageBytes, error);
  if (!page || page->empty()) {
    std::cerr << "page_tool: " << argv[2] << ": " << (page ? "empty" : error) << "\n";
    return 1;
  }
  if (what == "parse") {
    // The page copied outside the timing, then taken by the parser as kr-analyze's is; the
    // result is freed outside it too.
    std::vector<double> times;
    for (auto runs = std::strtoull(argv[3], nullptr, 10); runs > 0; --runs) {
      std::string text = *page;
      const auto start = std::chrono::steady_clock::now();
      kr::BattleImport import = kr::ParseBattlePage(kr::ClipboardTextToPage(std::move(text)));
      times.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
      if (!import.book) return 1;
    }
    if (times.empty()) return Usage();
    std::nth_element(times.begin(), times.begin() + static_cast<long>(times.size() / 2),
                     times.end());
    std::printf("%.1f\n", times[times.size() / 2]);
    return 0;
  }
  // Pieces of the size kr-analyze writes, taken from the page.
  constexpr std::size_t kPiece = std::size_t{64} << 10;
  std::ios::sync_with_stdio(true);
  for (std::size_t left = std::strtoull(argv[3], nullptr, 10), at = 0; left > 0;) {
    const std::size_t piece = std::min({left, kPiece, page->size() - at});
    std::cout.write(page->data() + at, static_cast<std::streamsize>(piece));
    left -= piece;
    at = (at + piece) % page->size();
  }
  return std::cout.flush() ? 0 : 1;
}
