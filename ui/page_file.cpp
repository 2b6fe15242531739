#include "page_file.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <new>

#include "kr/escape.h"
#include "kr/page_reader.h"
#include "utf8.h"

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// What a name that is no regular file names, as far as the window tells them apart.
enum class NotAFile { Folder, Pipe, Device, Other };

QString NotAFileReason(NotAFile kind) {
  switch (kind) {
    case NotAFile::Folder:
      return QCoreApplication::translate("PageFile", "a folder, not a file");
    case NotAFile::Pipe:
      return QCoreApplication::translate("PageFile", "a pipe, not a file");
    case NotAFile::Device:
      return QCoreApplication::translate("PageFile", "a device, not a file");
    case NotAFile::Other:
      break;
  }
  return QCoreApplication::translate("PageFile", "not a regular file");
}

std::optional<NotAFile> KindOf(std::filesystem::file_type type) {
  using std::filesystem::file_type;
  switch (type) {
    case file_type::regular:
      return std::nullopt;
    case file_type::directory:
      return NotAFile::Folder;
    case file_type::fifo:
      return NotAFile::Pipe;
    case file_type::character:
    case file_type::block:
      return NotAFile::Device;
    default:
      return NotAFile::Other;
  }
}

// The C library's calls on an open file, as each system names them.
#ifdef Q_OS_WIN
using FileStatus = struct _stat64;
int OpenToRead(const PageFilePath& path) { return _wopen(path.c_str(), _O_RDONLY | _O_BINARY); }
int StatusOf(int file, FileStatus& status) { return _fstat64(file, &status); }
long long ReadInto(int file, char* to, std::size_t most) {
  return _read(file, to, static_cast<unsigned>(std::min<std::size_t>(most, INT_MAX)));
}
void CloseFile(int file) { _close(file); }
std::optional<NotAFile> KindOf(const FileStatus& status) {
  switch (status.st_mode & _S_IFMT) {
    case _S_IFREG:
      return std::nullopt;
    case _S_IFDIR:
      return NotAFile::Folder;
    case _S_IFIFO:
      return NotAFile::Pipe;
    case _S_IFCHR:
      return NotAFile::Device;
    default:
      return NotAFile::Other;
  }
}
#else
using FileStatus = struct stat;
// Never waiting for a writer, should a pipe have taken the file's place since it was looked
// at; a terminal opened so never becomes kr's.
int OpenToRead(const PageFilePath& path) {
  return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}
int StatusOf(int file, FileStatus& status) { return fstat(file, &status); }
long long ReadInto(int file, char* to, std::size_t most) { return read(file, to, most); }
void CloseFile(int file) { close(file); }
std::optional<NotAFile> KindOf(const FileStatus& status) {
  if (S_ISREG(status.st_mode)) return std::nullopt;
  if (S_ISDIR(status.st_mode)) return NotAFile::Folder;
  if (S_ISFIFO(status.st_mode)) return NotAFile::Pipe;
  if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return NotAFile::Device;
  return NotAFile::Other;
}
#endif

class OpenFile {
 public:
  explicit OpenFile(int file) : file_(file) {}
  ~OpenFile() {
    if (file_ >= 0) CloseFile(file_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int get() const { return file_; }

 private:
  int file_;
};

std::error_code LastError() { return {errno, std::generic_category()}; }

// Reads the rest of the open regular file of `size` bytes, which may still grow, up to the
// page's limit; false with the cause in `error`, or with none when stopped.
bool ReadAll(int file, std::size_t size, std::string& text, std::error_code& error,
             const std::stop_token& stop) {
  // Pieces small enough that a stopped read ends soon.
  constexpr std::size_t kPiece = std::size_t{4} << 20;
  text.resize(size);
  std::size_t got = 0;
  for (;;) {
    if (stop.stop_requested()) return false;
    char more[1 << 16];
    // Past the size it had, a file that grew is read on in small pieces.
    const bool within = got < text.size();
    char* to = within ? text.data() + got : more;
    const long long n =
        ReadInto(file, to, within ? std::min(kPiece, text.size() - got) : sizeof more);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = LastError();
      return false;
    }
    if (n == 0) break;
    if (!within) {
      if (text.size() + static_cast<std::size_t>(n) > kr::kMaxPageBytes) {
        error = std::make_error_code(std::errc::file_too_large);
        return false;
      }
      text.append(more, static_cast<std::size_t>(n));
    }
    got += static_cast<std::size_t>(n);
  }
  text.resize(got);  // a file that shrank meanwhile
  return true;
}

std::string Utf8Of(const PageFilePath& path) {
#ifdef Q_OS_WIN
  return ToUtf8(QString::fromStdWString(path.native()));
#else
  return path.native();
#endif
}

}  // namespace

PageFilePath PageFilePathOf(const QString& name) {
#ifdef Q_OS_WIN
  return PageFilePath(name.toStdWString());
#else
  return PageFilePath(QFile::encodeName(name).toStdString());
#endif
}

QString ShownPath(const PageFilePath& path) { return FromUtf8(kr::EscapedName(Utf8Of(path))); }

QString ShownFileName(const PageFilePath& path) {
  const PageFilePath name = path.filename();
  return ShownPath(name.empty() ? path : name);
}

QString PageFileReason(const std::error_code& error) {
  if (error == std::errc::no_such_file_or_directory)
    return QCoreApplication::translate("PageFile", "no such file");
  if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
    return QCoreApplication::translate("PageFile", "no permission to read it");
  if (error == std::errc::is_a_directory) return NotAFileReason(NotAFile::Folder);
  if (error == std::errc::file_too_large)
    return QCoreApplication::translate("PageFile", "larger than %1")
        .arg(FromUtf8(kr::ByteSizeText(kr::kMaxPageBytes)));
  // The C library's own words, in the user's language where it has them.
  return QString::fromLocal8Bit(error.message().c_str());
}

std::optional<std::string> ReadPageFileText(const PageFilePath& path, QString& reason,
                                            std::stop_token stop) {
  // Anything but a regular file is refused by its kind before it is opened: opening a pipe
  // waits for a writer, and a device may never end (or rewind its tape).
  std::error_code statusError;
  const std::filesystem::file_status status = std::filesystem::status(path, statusError);
  if (status.type() == std::filesystem::file_type::not_found) {
    reason = PageFileReason(std::make_error_code(std::errc::no_such_file_or_directory));
    return std::nullopt;
  }
  if (!statusError)
    if (const std::optional<NotAFile> kind = KindOf(status.type())) {
      reason = NotAFileReason(*kind);
      return std::nullopt;
    }

  const OpenFile file(OpenToRead(path));
  if (file.get() < 0) {
    reason = PageFileReason(LastError());
    return std::nullopt;
  }
  // What was opened is what is read, whatever the name names by now.
  FileStatus opened{};
  if (StatusOf(file.get(), opened) != 0) {
    reason = PageFileReason(LastError());
    return std::nullopt;
  }
  if (const std::optional<NotAFile> kind = KindOf(opened)) {
    reason = NotAFileReason(*kind);
    return std::nullopt;
  }
  std::error_code error;
  const auto size =
      static_cast<std::uintmax_t>(std::max<decltype(opened.st_size)>(opened.st_size, 0));
  if (size > kr::kMaxPageBytes) error = std::make_error_code(std::errc::file_too_large);
  std::string text;
  try {
    if (!error && ReadAll(file.get(), static_cast<std::size_t>(size), text, error, stop))
      return text;
  } catch (const std::bad_alloc&) {
    error = std::make_error_code(std::errc::not_enough_memory);
  }
  reason = error ? PageFileReason(error) : QString();
  return std::nullopt;
}
