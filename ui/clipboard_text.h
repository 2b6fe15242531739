#pragma once

#include <QClipboard>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>

#include "kr/page_reader.h"

// How long reading the clipboard may take, whatever the program that holds it does.
inline constexpr std::chrono::milliseconds kClipboardPatience{2000};

// The program that holds a selection, as the window system names it (X11: the owner's
// window); 0 for none, or where the window system does not say.
using ClipboardOwner = std::uint64_t;

// What one read of a selection found.
struct ClipboardRead {
  // The text as UTF-8: nothing when the selection holds no text, when its owner, another
  // program, has not handed all of it over within the patience, when it holds more than the
  // limit, or when there is not the memory for it.
  std::optional<std::string> text;
  ClipboardOwner owner = 0;
  // The owner was asked and did not hand its text over in time.
  bool unanswered = false;
};

// One selection, the clipboard or the primary selection (a middle click's), ready to be
// read. Made on the GUI thread. On X11 the text is read on a connection of its own, which is
// dropped when the read gives up, so the window answers again at once; such a read may run
// on any thread.
class CClipboardSource {
 public:
  explicit CClipboardSource(QClipboard::Mode mode = QClipboard::Clipboard);

  // Whether Read may run away from the GUI thread.
  bool ReadsAnywhere() const { return !display_.empty(); }

  // The selection's text, unless `skip` is the owner that holds it now (then nothing is
  // asked). Gives up `patience` after the call, or once `stop` is requested.
  ClipboardRead Read(ClipboardOwner skip = 0, std::stop_token stop = {},
                     std::chrono::milliseconds patience = kClipboardPatience,
                     std::size_t limit = kr::kMaxPageBytes) const;

 private:
  QClipboard::Mode mode_;
  // The X display to read from; empty: through the toolkit, on the GUI thread.
  std::string display_;
};

// The text of a selection, read at once on the GUI thread.
std::optional<std::string> ReadClipboardText(
    QClipboard::Mode mode = QClipboard::Clipboard,
    std::chrono::milliseconds patience = kClipboardPatience, std::size_t limit = kr::kMaxPageBytes);
