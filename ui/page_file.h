#pragma once

#include <QString>
#include <optional>
#include <string>
#include <system_error>

// Why a page file cannot be read, in the user's language: kr's own words where `error` is one
// of the common causes (no such file, no permission, a folder, larger than a page may be,
// which is std::errc::file_too_large), the system's for the rest.
QString PageFileReason(const std::error_code& error);

// The text of the battle page saved in the file `path`, read as kr-analyze reads a page, with
// its limit. Nothing when it cannot be read, and the reason in `reason`, as PageFileReason
// gives it.
std::optional<std::string> ReadPageFileText(const QString& path, QString& reason);
