#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// What differs between Windows and the rest for a command-line program: names and arguments
// are UTF-8 inside the program, but Windows hands them over in UTF-16 (or its ANSI code page).
namespace kr::cli {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Opens the file named by the UTF-8 `path` with the stdio `mode`; null with errno set on
// failure.
File OpenFile(const std::string& path, const char* mode);

// The C library's text for an errno value.
std::string ErrorText(int error);

#ifdef _WIN32
// UTF-16 as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf8FromWide(const wchar_t* text);

// The arguments of wmain(), without the program name, as UTF-8.
std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv);
#else
// The arguments of main(), without the program name; they are UTF-8 already.
std::vector<std::string> Utf8Arguments(int argc, char** argv);
#endif

// Sets the standard streams to bytes, so that a page's CR LF and the output's LF pass
// unchanged; returns whether standard output is a terminal that shows the ANSI styles.
bool PrepareStandardStreams();

}  // namespace kr::cli
