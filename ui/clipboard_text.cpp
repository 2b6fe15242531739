#include "clipboard_text.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>
#include <QStringDecoder>
#include <new>
#include <utility>

#include "kr/html_text.h"
#include "utf8.h"

namespace {

// A selection's text as it was handed over: plain, or HTML where that is all it offers.
struct Received {
  ClipboardRead read;
  bool html = false;
};

Received NoText() { return {{.unread = Unread::NoText}}; }

// The selection as the toolkit reads it, within the limit.
Received ToolkitText(QClipboard::Mode mode, std::size_t limit) {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (mode == QClipboard::Selection && !clipboard->supportsSelection()) return NoText();
  const QMimeData* data = clipboard->mimeData(mode);
  if (!data) return NoText();
  const bool html = !data->hasText() && data->hasHtml();
  if (!html && !data->hasText()) return NoText();
  const QString text = html ? data->html() : data->text();
  // Each UTF-16 unit is at least one byte of UTF-8: a text that long is refused unconverted.
  if (static_cast<std::size_t>(text.size()) > limit) return {{.unread = Unread::TooLarge}};
  std::string bytes = ToUtf8(text);
  if (bytes.size() > limit) return {{.unread = Unread::TooLarge}};
  return {{.text = std::move(bytes)}, html};
}

}  // namespace

#if defined(KR_HAVE_X11)

#include <poll.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

// Xlib after Qt: its macros (None, Bool, KeyPress...) would clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "x11_display.h"

namespace {

using Clock = std::chrono::steady_clock;

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

struct XFreer {
  void operator()(unsigned char* data) const { XFree(data); }
};

// When a read gives up: at its deadline, or as soon as it is told to stop.
struct Limits {
  Clock::time_point deadline;
  std::stop_token stop;

  bool Over() const { return stop.stop_requested() || Clock::now() >= deadline; }
};

// Waits for the first event that `wanted` accepts, at most until the limits say no.
template <typename Wanted>
bool WaitForEvent(Display* display, const Limits& limits, Wanted wanted, XEvent& event) {
  // A stop is looked for this often while the owner keeps the read waiting.
  constexpr std::chrono::milliseconds kStopCheck{50};
  for (;;) {
    while (XPending(display) > 0) {
      XNextEvent(display, &event);
      if (wanted(event)) return true;
    }
    if (limits.stop.stop_requested()) return false;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(limits.deadline - Clock::now());
    if (left.count() <= 0) return false;
    if (limits.stop.stop_possible()) left = std::min(left, kStopCheck);
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(left.count()));
  }
}

// The text as it arrives, converted to UTF-8 piece by piece and kept in blocks that are
// never copied while the text grows: the whole is put together once, at the end, so that
// reading holds about the text itself, and at most twice that for a moment.
class TextSink {
 public:
  TextSink(std::size_t limit, bool latin1, std::size_t expected) : limit_(limit), latin1_(latin1) {
    if (expected > 0) Block(std::min(expected, limit));
  }

  // Takes `size` bytes, with `more` bytes still to come in the same piece; false once that
  // is more than the limit.
  bool Add(const char* data, std::size_t size, std::size_t more) {
    if (size > limit_ - received_ || more > limit_ - received_ - size) return false;
    received_ += size;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    // Latin-1 is the first 256 code points: a byte from 0x80 up takes two in UTF-8.
    const std::size_t high =
        latin1_ ? static_cast<std::size_t>(
                      std::count_if(bytes, bytes + size, [](unsigned char b) { return b >= 0x80; }))
                : 0;
    std::string& block = Block(size + high);
    if (high == 0) {
      block.append(data, size);
    } else {
      for (const unsigned char b : std::string_view(data, size)) {
        if (b < 0x80) {
          block += static_cast<char>(b);
        } else {
          block += static_cast<char>(0xC0 | (b >> 6));
          block += static_cast<char>(0x80 | (b & 0x3F));
        }
      }
    }
    size_ += size + high;
    return true;
  }

  std::string Take() {
    if (blocks_.size() == 1) return std::move(blocks_.front());
    std::string text;
    text.reserve(size_);
    for (std::string& block : blocks_) {
      text += block;
      std::string().swap(block);
    }
    return text;
  }

 private:
  // A block with room for `size` more bytes; new blocks grow with the text, up to 16 MiB.
  std::string& Block(std::size_t size) {
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < size) {
      constexpr std::size_t kLeast = std::size_t{1} << 16, kMost = std::size_t{1} << 24;
      blocks_.emplace_back().reserve(std::max(size, std::clamp(size_, kLeast, kMost)));
    }
    return blocks_.back();
  }

  std::size_t limit_;
  bool latin1_;
  std::size_t received_ = 0;  // bytes as the owner sent them
  std::size_t size_ = 0;      // bytes kept, in UTF-8
  std::vector<std::string> blocks_;
};

// One piece of a window property, as XGetWindowProperty gives it.
struct Chunk {
  Atom type;
  int format;
  const unsigned char* data;
  unsigned long items;
  unsigned long after;  // bytes of the property past this chunk
};

class SelectionReader {
 public:
  SelectionReader(Display* display, Atom selection, Limits limits, std::size_t limit)
      : display_(display),
        limits_(std::move(limits)),
        limit_(limit),
        window_(XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)),
        selection_(selection),
        property_(Intern("KR_CLIPBOARD_TEXT")),
        incr_(Intern("INCR")),
        utf8_(Intern("UTF8_STRING")),
        utf8Plain_(Intern("text/plain;charset=utf-8")) {
    // Every step of an incremental transfer is announced by a property change.
    XSelectInput(display_, window_, PropertyChangeMask);
  }
  ~SelectionReader() { XDestroyWindow(display_, window_); }
  SelectionReader(const SelectionReader&) = delete;
  SelectionReader& operator=(const SelectionReader&) = delete;

  // The first text form the owner offers: UTF-8 first, then the Latin-1 ones, then HTML.
  Received Text() {
    Received received = Forms();
    if (!received.read.text)
      received.read.unread = timedOut_    ? Unread::NoAnswer
                             : overLimit_ ? Unread::TooLarge
                                          : Unread::NoText;
    return received;
  }

 private:
  enum class Answer { Given, Refused, GaveUp };

  Received Forms() {
    std::vector<Atom> offered;
    const Answer listed = Convert(
        Intern("TARGETS"),
        [&offered](const Chunk& c) {
          // Xlib hands out 32-bit items as longs.
          const auto* atoms = reinterpret_cast<const unsigned long*>(c.data);
          if (c.format == 32) offered.insert(offered.end(), atoms, atoms + c.items);
          return offered.size() <= 1024;
        },
        [](std::size_t) {});
    if (listed == Answer::GaveUp) return {};
    // An owner that lists no targets is asked for each text form in turn. HTML is the last:
    // a browser offers it beside plain text, but another program may offer it alone.
    const Atom html = Intern("text/html");
    const std::array<Atom, 6> forms = {utf8_,          utf8Plain_,           XA_STRING,
                                       Intern("TEXT"), Intern("text/plain"), html};
    for (const Atom target : forms) {
      if (!offered.empty() && std::find(offered.begin(), offered.end(), target) == offered.end())
        continue;
      std::optional<TextSink> sink;
      std::size_t expected = 0;
      // HTML comes as UTF-8 or, after a byte order mark, UTF-16: its bytes are kept as sent.
      const bool utf8Asked = target == utf8_ || target == utf8Plain_ || target == html;
      const Answer answer = Convert(
          target,
          [&](const Chunk& c) {
            if (c.format != 8) return true;  // no text: passed by
            if (!sink)
              sink.emplace(limit_, !utf8Asked && c.type != utf8_ && c.type != utf8Plain_,
                           std::max<std::size_t>(expected, c.items + c.after));
            if (sink->Add(reinterpret_cast<const char*>(c.data), c.items, c.after)) return true;
            overLimit_ = true;
            return false;
          },
          [&expected](std::size_t size) { expected = size; });
      if (answer == Answer::GaveUp) return {};
      if (answer == Answer::Given)
        return {{.text = sink ? sink->Take() : std::string()}, target == html};
    }
    return {};
  }

  Atom Intern(const char* name) const { return XInternAtom(display_, name, False); }

  // Reads the property chunk by chunk into `take`, then deletes it; false when a read failed,
  // `take` refused a chunk, or the deadline passed.
  template <typename Take>
  bool ReadProperty(Take take) {
    constexpr long kChunkLongs = 1L << 20;
    for (long offset = 0;;) {
      Chunk c{};
      int format = 0;
      unsigned char* data = nullptr;
      const int status =
          XGetWindowProperty(display_, window_, property_, offset, kChunkLongs, False,
                             AnyPropertyType, &c.type, &format, &c.items, &c.after, &data);
      const std::unique_ptr<unsigned char, XFreer> owned(data);
      if (status != Success) return false;
      c.format = format;
      c.data = data;
      if (!take(c)) return false;
      if (c.after == 0) break;
      if (limits_.Over()) return false;
      offset += static_cast<long>(c.items * static_cast<unsigned long>(format) / 32);
    }
    XDeleteProperty(display_, window_, property_);
    return true;
  }

  // Asks the owner for `target` and hands the answer to `take` chunk by chunk, every piece
  // of an incremental one too; `expect` learns the size an incremental answer announces.
  template <typename Take, typename Expect>
  Answer Convert(Atom target, Take take, Expect expect) {
    XConvertSelection(display_, selection_, target, property_, window_, CurrentTime);
    XEvent event;
    const auto answered = [this](const XEvent& e) {
      return e.type == SelectionNotify && e.xselection.requestor == window_;
    };
    if (!Wait(answered, event)) return Answer::GaveUp;
    if (event.xselection.property == 0) return Answer::Refused;
    bool incremental = false;
    const bool read = ReadProperty([&](const Chunk& c) {
      if (c.type != incr_) return take(c);
      incremental = true;
      if (c.format == 32 && c.items > 0) expect(*reinterpret_cast<const unsigned long*>(c.data));
      return true;
    });
    if (!read) return Answer::GaveUp;
    if (!incremental) return Answer::Given;
    // Deleting the property asked for the first piece; an empty piece ends the answer, and
    // a piece of another format is no text and no end.
    const auto piece = [this](const XEvent& e) {
      return e.type == PropertyNotify && e.xproperty.window == window_ &&
             e.xproperty.atom == property_ && e.xproperty.state == PropertyNewValue;
    };
    for (;;) {
      if (!Wait(piece, event)) return Answer::GaveUp;
      bool end = false;
      if (!ReadProperty([&](const Chunk& c) {
            end = c.items == 0 && c.after == 0;
            return take(c);
          }))
        return Answer::GaveUp;
      if (end) return Answer::Given;
    }
  }

  template <typename Wanted>
  bool Wait(Wanted wanted, XEvent& event) {
    if (WaitForEvent(display_, limits_, wanted, event)) return true;
    timedOut_ = !limits_.stop.stop_requested();
    return false;
  }

  Display* display_;
  Limits limits_;
  std::size_t limit_;
  Window window_;
  Atom selection_;
  Atom property_;
  Atom incr_;
  Atom utf8_;
  Atom utf8Plain_;
  // Why the read gave up: the owner kept it waiting past the patience, or sent too much.
  bool timedOut_ = false;
  bool overLimit_ = false;
};

// HTML as UTF-8: some programs hand it over in UTF-16, after a byte order mark.
std::string HtmlAsUtf8(std::string html) {
  const auto byte = [&html](std::size_t i) { return static_cast<unsigned char>(html[i]); };
  const bool utf16 = html.size() >= 2 &&
                     ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF));
  if (!utf16) return html;
  QStringDecoder decode(QStringDecoder::Utf16);
  const QString text = decode(QByteArrayView(html.data(), static_cast<qsizetype>(html.size())));
  std::string().swap(html);
  return ToUtf8(text);
}

// The display the program's windows are on, by name, for a connection of its own; empty
// away from X11.
std::string OwnDisplayName() {
  Display* shared = QtX11Display();
  return shared ? std::string(XDisplayString(shared)) : std::string();
}

Received ReadFromDisplay(const std::string& name, QClipboard::Mode mode, ClipboardOwner skip,
                         Limits limits, std::size_t limit) {
  const DisplayPtr display(XOpenDisplay(name.c_str()));
  if (!display) return NoText();
  const Atom selection =
      mode == QClipboard::Selection ? XA_PRIMARY : XInternAtom(display.get(), "CLIPBOARD", False);
  const ClipboardOwner owner = XGetSelectionOwner(display.get(), selection);
  if (owner == 0) return NoText();
  if (owner == skip) return {{.owner = owner, .skipped = true}};
  SelectionReader reader(display.get(), selection, std::move(limits), limit);
  Received received = reader.Text();
  received.read.owner = owner;
  if (received.html && received.read.text)
    received.read.text = HtmlAsUtf8(std::move(*received.read.text));
  return received;
}

}  // namespace

#else

namespace {

std::string OwnDisplayName() { return std::string(); }

}  // namespace

#endif

CClipboardSource::CClipboardSource(QClipboard::Mode mode) : mode_(mode) {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  // The program's own selection is answered by its own event loop, which would wait meanwhile.
  const bool own =
      mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
  if (!own) display_ = OwnDisplayName();
}

ClipboardRead CClipboardSource::Read([[maybe_unused]] ClipboardOwner skip,
                                     [[maybe_unused]] std::stop_token stop,
                                     [[maybe_unused]] std::chrono::milliseconds patience,
                                     std::size_t limit) const {
  try {
#if defined(KR_HAVE_X11)
    Received received = display_.empty()
                            ? ToolkitText(mode_, limit)
                            : ReadFromDisplay(display_, mode_, skip,
                                              {Clock::now() + patience, std::move(stop)}, limit);
#else
    Received received = ToolkitText(mode_, limit);
#endif
    // HTML is read as the browser's copy of the page would read.
    if (received.html && received.read.text)
      received.read.text = kr::HtmlToText(*received.read.text);
    return std::move(received.read);
  } catch (const std::bad_alloc&) {
    return {.unread = Unread::NoMemory};
  }
}

ClipboardRead ReadClipboardText(QClipboard::Mode mode, std::chrono::milliseconds patience,
                                std::size_t limit) {
  return CClipboardSource(mode).Read(0, {}, patience, limit);
}
