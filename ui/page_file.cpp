#include "page_file.h"

#include <QCoreApplication>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <new>

#include "kr/page_reader.h"
#include "utf8.h"

namespace {

// The name as the file system's own: on Windows the wide name, which every name fits.
std::filesystem::path NativePath(const QString& path) {
  const std::string name = ToUtf8(path);
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(name.data()), name.size()));
}

// Why opening `name` fails, as the C library says it; no error when it opens, and the
// failure came later, while reading.
std::error_code OpenError(const std::filesystem::path& name) {
  errno = 0;
  const std::ifstream file(name, std::ios::binary);
  if (file || errno == 0) return {};
  return {errno, std::generic_category()};
}

}  // namespace

QString PageFileReason(const std::error_code& error) {
  if (error == std::errc::no_such_file_or_directory)
    return QCoreApplication::translate("PageFile", "no such file");
  if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
    return QCoreApplication::translate("PageFile", "no permission to read it");
  if (error == std::errc::is_a_directory)
    return QCoreApplication::translate("PageFile", "a folder, not a file");
  if (error == std::errc::file_too_large)
    return QCoreApplication::translate("PageFile", "larger than %1")
        .arg(FromUtf8(kr::ByteSizeText(kr::kMaxPageBytes)));
  // The C library's own words, in the user's language where it has them.
  return QString::fromLocal8Bit(error.message().c_str());
}

std::optional<std::string> ReadPageFileText(const QString& path, QString& reason) {
  const std::filesystem::path name = NativePath(path);
  // A folder is refused by name: read as a file, it gives nothing or a word for no access.
  std::error_code statusError;
  const std::filesystem::file_status status = std::filesystem::status(name, statusError);
  if (std::filesystem::is_directory(status)) {
    reason = PageFileReason(std::make_error_code(std::errc::is_a_directory));
    return std::nullopt;
  }
  if (status.type() == std::filesystem::file_type::not_found) {
    reason = PageFileReason(std::make_error_code(std::errc::no_such_file_or_directory));
    return std::nullopt;
  }

  std::string error;
  std::optional<std::string> text;
  try {
    text = kr::ReadPageFile(ToUtf8(path), kr::kMaxPageBytes, error);
  } catch (const std::bad_alloc&) {
    error = kr::TooLargeReason(kr::kMaxPageBytes);
  }
  if (text) return text;
  std::error_code cause;
  if (error == kr::TooLargeReason(kr::kMaxPageBytes))
    cause = std::make_error_code(std::errc::file_too_large);
  else
    cause = OpenError(name);
  // A failure while reading keeps the reader's words for it.
  reason = cause ? PageFileReason(cause) : QString::fromLocal8Bit(error.c_str());
  return std::nullopt;
}
