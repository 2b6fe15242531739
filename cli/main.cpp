#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "analyze.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  // A page on standard input is read as bytes, CR LF and all.
  _setmode(_fileno(stdin), _O_BINARY);
  const bool terminal = _isatty(_fileno(stdout)) != 0;
#else
  const bool terminal = isatty(fileno(stdout)) != 0;
#endif
  const bool colour = kr::cli::UseColour(terminal, std::getenv("NO_COLOR"), std::getenv("TERM"));
  const std::vector<std::string> args(argv + 1, argv + argc);
  return kr::cli::RunAnalyze(args, std::cin, std::cout, std::cerr, colour);
}
