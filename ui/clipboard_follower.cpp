/*
 * Narrows clipboard changes down to new text from elsewhere: the change signal and window
 * activation both lead to Look, which compares hashes before calling import_.
 */
#include "clipboard_follower.h"

#include <QGuiApplication>
#include <string_view>
#include <utility>

#include "clipboard_text.h"

CClipboardFollower::CClipboardFollower(std::function<void(std::string)> import, QObject* parent)
    : QObject(parent), import_(std::move(import)) {
  connect(QGuiApplication::clipboard(), &QClipboard::changed, this, &CClipboardFollower::OnChanged);
}

void CClipboardFollower::SetOn(bool on) {
  if (on == on_) return;
  on_ = on;
  // Without the reset, text copied before an earlier switch-off could still count as seen.
  lastText_.reset();
  if (on_) Look(true);
}

void CClipboardFollower::WindowActivated() {
  if (on_ && QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) Look(false);
}

void CClipboardFollower::OnChanged(QClipboard::Mode mode) {
  if (on_ && mode == QClipboard::Clipboard) Look(false);
}

void CClipboardFollower::Look(bool remember) {
  // Copying from kr's own lists and fields changes the clipboard too, however kr learns of it.
  if (QGuiApplication::clipboard()->ownsClipboard()) return;
  std::optional<std::string> text = ReadClipboardText();
  if (!text) return;
  const std::size_t hash = std::hash<std::string_view>{}(*text);
  // An empty lastText_ equals no hash, so if turning on found nothing readable, the next text is
  // imported.
  if (lastText_ == hash) return;
  lastText_ = hash;
  if (!remember) import_(std::move(*text));
}
