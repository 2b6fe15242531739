#include "platform.h"

#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace kr::cli {

#ifdef _WIN32

std::string Utf8FromWide(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
  utf8.pop_back();  // the terminating zero
  return utf8;
}

std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(Utf8FromWide(argv[i]));
  return args;
}

namespace {

// The console's settings before the program changed them; they belong to the console, which
// outlives the program.
HANDLE console = INVALID_HANDLE_VALUE;
DWORD consoleMode = 0;
UINT consoleCodePage = 0;

void RestoreConsole() {
  SetConsoleMode(console, consoleMode);
  SetConsoleOutputCP(consoleCodePage);
}

}  // namespace

bool PrepareStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // A console shows UTF-8 and the ANSI styles only when told to; without the styles the
  // escapes would show as text, so such a console counts as no terminal.
  console = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!_isatty(_fileno(stdout)) || !GetConsoleMode(console, &consoleMode)) return false;
  consoleCodePage = GetConsoleOutputCP();
  std::atexit(RestoreConsole);
  SetConsoleOutputCP(CP_UTF8);
  return SetConsoleMode(console, consoleMode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

#else

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

bool PrepareStandardStreams() { return isatty(fileno(stdout)) != 0; }

#endif

}  // namespace kr::cli
