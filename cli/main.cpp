#include <cstdlib>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "analyze.h"
#include "platform.h"

#ifdef _WIN32
// The UTF-16 command line: argv of main() would be in the ANSI code page, which cannot hold
// every name.
int wmain(int argc, wchar_t** argv) {
#else
int main(int argc, char** argv) {
#endif
  const bool terminal = kr::cli::PrepareStandardStreams();
  const bool colour = kr::cli::UseColour(terminal, std::getenv("NO_COLOR"), std::getenv("TERM"));
  std::vector<std::string> args;
  try {
    args = kr::cli::Utf8Arguments(argc, argv);
  } catch (const std::bad_alloc&) {
    return kr::cli::ReportOutOfMemory(std::cerr);
  }
  return kr::cli::RunAnalyze(args, std::cin, std::cout, std::cerr, colour);
}
