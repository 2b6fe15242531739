#pragma once

#include <string>
#include <vector>

// What differs between Windows and the rest for a command-line program: names and arguments
// are UTF-8 inside the program, but Windows hands them over in UTF-16 (or its ANSI code page).
namespace kr::cli {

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
