#pragma once

#include <QClipboard>
#include <QObject>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "clipboard_text.h"

// While it is on, hands each new text that another program puts on the clipboard to
// `import`, read as Paste reads it, and each read that gave no text, with the reason. The
// text the clipboard holds when it is turned on, and the same text again, are no new text;
// kr's own copies are passed by.
//
// Where the window system lets the clipboard be read away from the window (X11), it is read
// so, one read at a time, and the window answers while an owner takes its time. An owner
// that has not answered is not asked again until another program takes the clipboard.
class CClipboardFollower : public QObject {
  Q_OBJECT
 public:
  explicit CClipboardFollower(std::function<void(ClipboardRead)> import, QObject* parent = nullptr);
  ~CClipboardFollower() override;

  void SetOn(bool on);
  bool IsOn() const { return on_; }

  // The window has become the active one. Where the window system tells a program of the
  // clipboard's changes only while one of its windows has the focus (Wayland), the
  // clipboard is looked at now.
  void WindowActivated();

 private:
  void OnChanged(QClipboard::Mode mode);
  // Reads the clipboard; a text unlike the last one seen is imported unless `remember` only.
  void Look(bool remember);
  // What a read of the clipboard found, for the look of `generation` (an older one's text
  // is not taken).
  void Found(ClipboardRead read, bool remember, unsigned generation);

  std::function<void(ClipboardRead)> import_;
  bool on_ = false;
  // Turning the item on or off begins a new generation of looks.
  unsigned generation_ = 0;
  // The last text seen, as a hash: a page may be large.
  std::optional<std::size_t> lastText_;
  // Why the last look found no text, if it found none: told once, as where the window looks
  // each time it is activated (Wayland).
  Unread lastUnread_ = Unread::None;
  // The owner that was asked last and did not answer.
  ClipboardOwner silentOwner_ = 0;
  // The read away from the window, while there is one, and the look asked for meanwhile
  // (remember only if every look asked for was).
  std::jthread reading_;
  bool busy_ = false;
  std::optional<bool> nextLook_;
};
