#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace kr::cli {

// Thrown when the output stream takes no more; `error` is errno then, or 0.
struct OutputFailed {
  int error = 0;
};

// A report on its way to a stream: written on in pieces of some kilobytes as it grows, so that
// a report of any size, and any one text in it, needs no more memory than that.
class ReportWriter {
 public:
  explicit ReportWriter(std::ostream& out);
  ReportWriter(const ReportWriter&) = delete;
  ReportWriter& operator=(const ReportWriter&) = delete;
  // What is left goes out with Finish(), not here: a report cut short by an error stays so.
  ~ReportWriter() = default;

  ReportWriter& Text(std::string_view text);
  ReportWriter& Number(long long value);
  ReportWriter& Bool(bool value);
  // Page text for a terminal (EscapeControls), and as a JSON string (AppendJsonString).
  ReportWriter& Controls(std::string_view text);
  ReportWriter& JsonString(std::string_view text);

  // Writes what is left and flushes the stream; throws OutputFailed.
  void Finish();

 private:
  void WriteIfFull();
  void Write();
  void Put(std::string_view bytes);

  std::ostream& out_;
  std::string buffer_;
};

}  // namespace kr::cli
