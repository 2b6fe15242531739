#pragma once

#include <QString>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <system_error>

// A page file's name as the system has it: on Unix its bytes as they are, which need not be
// UTF-8, on Windows its UTF-16.
using PageFilePath = std::filesystem::path;

// The path of the file that Qt names `name` (a file dialog's answer, a dropped file).
PageFilePath PageFilePathOf(const QString& name);

// The path as messages show it, whole or only its file's name: what is no UTF-8 shown as
// U+FFFD, control characters escaped as page text is ("\x1b"), so that a name cannot drive a
// terminal or break a status line.
QString ShownPath(const PageFilePath& path);
QString ShownFileName(const PageFilePath& path);

// Why a page file cannot be read, in the user's language: kr's own words where `error` is one
// of the common causes (no such file, no permission, a folder, larger than a page may be,
// which is std::errc::file_too_large), the system's for the rest.
QString PageFileReason(const std::error_code& error);

// The text of the battle page saved in the regular file `path`, read as kr-analyze reads a
// page, with its limit. Anything else (a pipe, a device, a folder) is refused before it is
// read, and a pipe is never waited on. Nothing when it cannot be read, and the reason in
// `reason`, in the user's language. Reading ends early, giving nothing and no reason, once
// `stop` is requested.
std::optional<std::string> ReadPageFileText(const PageFilePath& path, QString& reason,
                                            std::stop_token stop = {});
