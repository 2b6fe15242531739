#pragma once

#include <QClipboard>
#include <QObject>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

// While it is on, hands each new text that another program puts on the clipboard to
// `import`, read as Paste reads it. The text the clipboard holds when it is turned on, and
// the same text again, are no new text; kr's own copies are passed by.
class CClipboardFollower : public QObject {
  Q_OBJECT
 public:
  explicit CClipboardFollower(std::function<void(std::string)> import, QObject* parent = nullptr);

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

  std::function<void(std::string)> import_;
  bool on_ = false;
  // The last text seen, as a hash: a page may be large.
  std::optional<std::size_t> lastText_;
};
