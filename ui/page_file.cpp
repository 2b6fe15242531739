/*
 * Reads a page file into a string and turns a failure into words for the user. The size limit is
 * recognised by comparing the error with the text TooLargeReason builds.
 */
#include "page_file.h"

#include <QCoreApplication>
#include <new>

#include "kr/page_reader.h"
#include "utf8.h"

std::optional<std::string> ReadPageFileText(const QString& path, QString& reason) {
  std::string error;
  std::optional<std::string> text;
  try {
    text = kr::ReadPageFile(ToUtf8(path), kr::kMaxPageBytes, error);
  } catch (const std::bad_alloc&) {
    // Running out of memory is reported to the user as the size limit.
    error = kr::TooLargeReason(kr::kMaxPageBytes);
  }
  if (text) return text;
  reason = error == kr::TooLargeReason(kr::kMaxPageBytes)
               ? QCoreApplication::translate("PageFile", "larger than %1")
                     .arg(QString::fromStdString(kr::ByteSizeText(kr::kMaxPageBytes)))
               // The C library's own words, in the user's language where it has them.
               : QString::fromLocal8Bit(error.c_str());
  return std::nullopt;
}
