#pragma once

#include <QClipboard>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>

#include "kr/page_reader.h"
#include "unread.h"

// How long reading the clipboard may take, whatever the program that holds it does.
inline constexpr std::chrono::milliseconds kClipboardPatience{2000};

// The program that holds a selection, as the window system names it (X11: the owner's
// window); 0 for none, or where the window system does not say.
using ClipboardOwner = std::uint64_t;

// What one read of a selection found.
struct ClipboardRead {
  // The text as UTF-8; of a selection that offers only HTML, the text a browser's copy of
  // the page gives. Nothing when `unread` says why, and when the owner was not asked.
  std::optional<std::string> text{};
  // Why there is no text: none offered (or no owner), more than the limit or the memory,
  // or the owner, another program, did not hand all of it over within the patience.
  Unread unread = Unread::None;
  ClipboardOwner owner = 0;
  // The owner was the one to skip, and was not asked.
  bool skipped = false;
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
  // asked). Gives up `patience` after the call, or once `stop` is requested. Where the
  // toolkit reads (Windows, Wayland), a selection is told from no text only by its size:
  // an owner that does not answer gives no text.
  ClipboardRead Read(ClipboardOwner skip = 0, std::stop_token stop = {},
                     std::chrono::milliseconds patience = kClipboardPatience,
                     std::size_t limit = kr::kMaxPageBytes) const;

 private:
  QClipboard::Mode mode_;
  // The X display to read from; empty: through the toolkit, on the GUI thread.
  std::string display_;
};

// A selection, read at once on the GUI thread.
ClipboardRead ReadClipboardText(QClipboard::Mode mode = QClipboard::Clipboard,
                                std::chrono::milliseconds patience = kClipboardPatience,
                                std::size_t limit = kr::kMaxPageBytes);
