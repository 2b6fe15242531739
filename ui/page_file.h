#pragma once

#include <QString>
#include <optional>
#include <string>

// The text of the battle page saved in the file `path`, read as kr-analyze reads a page, with
// its limit. Nothing when it cannot be read, and the reason in the user's language in
// `reason`: the system's word for it, or that the file is larger than a page may be.
std::optional<std::string> ReadPageFileText(const QString& path, QString& reason);
