/*
 * Gathers report text in one buffer and sends it to the stream in pieces. Text takes bytes as they
 * are, while Controls and JsonString escape their input piece by piece into the same buffer.
 * Finish() must be called last, or the bytes still buffered are lost.
 */
#include "report_writer.h"

#include <cerrno>
#include <charconv>
#include <ostream>

#include "kr/characters.h"
#include "kr/escape.h"
#include "kr/json_string.h"

namespace kr::cli {
namespace {

// Page text is escaped this many bytes at a time; what it becomes is written on once the
// buffer holds as much.
constexpr std::size_t kPiece = std::size_t{64} << 10;

}  // namespace

ReportWriter::ReportWriter(std::ostream& out) : out_(out) { buffer_.reserve(2 * kPiece); }

ReportWriter& ReportWriter::Text(std::string_view text) {
  // Buffered bytes go first, which keeps the order when a long text bypasses the buffer below.
  // With 60000 bytes waiting, 10000 more would pass 65536, so the 60000 are written before the
  // append.
  if (buffer_.size() + text.size() > kPiece) Write();
  if (text.size() < kPiece)
    buffer_.append(text);
  else
    Put(text);  // as it is, rather than copied first
  return *this;
}

ReportWriter& ReportWriter::Number(long long value) {
  char digits[24];
  return Text(std::string_view(digits, std::to_chars(digits, digits + sizeof digits, value).ptr));
}

ReportWriter& ReportWriter::Bool(bool value) { return Text(value ? "true" : "false"); }

ReportWriter& ReportWriter::Controls(std::string_view text) {
  while (!text.empty()) {
    const std::size_t piece = SplitPoint(text, kPiece);
    EscapeControls(text.substr(0, piece), buffer_);
    WriteIfFull();
    text.remove_prefix(piece);
  }
  return *this;
}

ReportWriter& ReportWriter::JsonString(std::string_view text) {
  buffer_ += '"';
  while (!text.empty()) {
    // A cut inside a UTF-8 sequence would make U+FFFD of both halves.
    const std::size_t piece = SplitPoint(text, kPiece);
    AppendJsonStringPart(text.substr(0, piece), buffer_);
    WriteIfFull();
    text.remove_prefix(piece);
  }
  buffer_ += '"';
  return *this;
}

void ReportWriter::Finish() {
  Write();
  errno = 0;
  if (!out_.flush()) throw OutputFailed{errno};
}

void ReportWriter::WriteIfFull() {
  if (buffer_.size() >= kPiece) Write();
}

void ReportWriter::Write() {
  Put(buffer_);
  buffer_.clear();
}

void ReportWriter::Put(std::string_view bytes) {
  if (bytes.empty()) return;
  // Cleared so that a failure that sets no errno reports 0, not an older error.
  errno = 0;
  if (!out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size())))
    throw OutputFailed{errno};
}

}  // namespace kr::cli
