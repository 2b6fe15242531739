#include <cstdlib>
#include <iostream>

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
  return kr::cli::RunAnalyze(kr::cli::Utf8Arguments(argc, argv), std::cin, std::cout, std::cerr,
                             colour);
}
