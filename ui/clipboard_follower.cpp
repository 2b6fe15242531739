#include "clipboard_follower.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <string_view>
#include <utility>

CClipboardFollower::CClipboardFollower(std::function<void(ClipboardRead)> import, QObject* parent)
    : QObject(parent), import_(std::move(import)) {
  connect(QGuiApplication::clipboard(), &QClipboard::changed, this, &CClipboardFollower::OnChanged);
}

// A read still under way is told to stop, and ends within moments.
CClipboardFollower::~CClipboardFollower() = default;

void CClipboardFollower::SetOn(bool on) {
  if (on == on_) return;
  on_ = on;
  ++generation_;
  lastText_.reset();
  lastUnread_ = Unread::None;
  nextLook_.reset();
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
  if (busy_) {
    nextLook_ = nextLook_.value_or(true) && remember;
    return;
  }
  const CClipboardSource source(QClipboard::Clipboard);
  if (!source.ReadsAnywhere()) {
    Found(source.Read(silentOwner_), remember, generation_);
    return;
  }
  busy_ = true;
  reading_ = std::jthread([this, source, skip = silentOwner_, remember,
                           generation = generation_](std::stop_token stop) {
    ClipboardRead read = source.Read(skip, std::move(stop));
    // Handed to the window's thread; the follower outlives the read, which it waits for.
    QMetaObject::invokeMethod(
        this,
        [this, read = std::move(read), remember, generation]() mutable {
          busy_ = false;
          Found(std::move(read), remember, generation);
          if (const std::optional<bool> next = std::exchange(nextLook_, std::nullopt)) Look(*next);
        },
        Qt::QueuedConnection);
  });
}

void CClipboardFollower::Found(ClipboardRead read, bool remember, unsigned generation) {
  // Until another program holds the clipboard, the one that did not answer is not asked.
  if (read.unread == Unread::NoAnswer)
    silentOwner_ = read.owner;
  else if (read.owner != silentOwner_)
    silentOwner_ = 0;
  // The owner that was not asked gave nothing to tell.
  if (!on_ || generation != generation_ || read.skipped) return;
  if (read.text) {
    lastUnread_ = Unread::None;
    const std::size_t hash = std::hash<std::string_view>{}(*read.text);
    if (lastText_ == hash) return;
    lastText_ = hash;
  } else {
    if (read.unread == lastUnread_) return;
    lastUnread_ = read.unread;
  }
  // What the clipboard held when the item was turned on is only remembered.
  if (!remember) import_(std::move(read));
}
