#include "clipboard_text.h"

#include <QClipboard>
#include <QGuiApplication>

#if defined(KR_HAVE_X11)

#include <poll.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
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

// The display the program's windows are on, on a connection of its own.
DisplayPtr OpenOwnConnection() {
  Display* shared = QtX11Display();
  if (!shared) return nullptr;
  return DisplayPtr(XOpenDisplay(XDisplayString(shared)));
}

// Waits for the first event that `wanted` accepts, at most `patience`.
template <typename Wanted>
bool WaitForEvent(Display* display, std::chrono::milliseconds patience, Wanted wanted,
                  XEvent& event) {
  const Clock::time_point deadline = Clock::now() + patience;
  for (;;) {
    while (XPending(display) > 0) {
      XNextEvent(display, &event);
      if (wanted(event)) return true;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(left.count()));
  }
}

struct Property {
  Atom type = 0;
  std::string bytes;        // 8-bit data
  std::vector<Atom> atoms;  // 32-bit data, as a list of targets has it
};

// Reads and deletes the property.
std::optional<Property> TakeProperty(Display* display, Window window, Atom property) {
  Property result;
  long offset = 0;
  unsigned long after = 0;
  do {
    int format = 0;
    unsigned long items = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, offset, 1L << 20, False, AnyPropertyType,
                           &result.type, &format, &items, &after, &data) != Success)
      return std::nullopt;
    // Xlib hands out 32-bit items as longs.
    if (format == 8) result.bytes.append(reinterpret_cast<const char*>(data), items);
    if (format == 32) {
      const auto* atoms = reinterpret_cast<const Atom*>(data);
      result.atoms.insert(result.atoms.end(), atoms, atoms + items);
    }
    offset += static_cast<long>(items * static_cast<unsigned long>(format) / 32);
    if (data) XFree(data);
  } while (after > 0);
  XDeleteProperty(display, window, property);
  return result;
}

class SelectionReader {
 public:
  SelectionReader(Display* display, std::chrono::milliseconds patience)
      : display_(display),
        patience_(patience),
        window_(XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)),
        clipboard_(Intern("CLIPBOARD")),
        property_(Intern("KR_CLIPBOARD_TEXT")),
        incr_(Intern("INCR")) {
    // Every step of an incremental transfer is announced by a property change.
    XSelectInput(display_, window_, PropertyChangeMask);
  }
  ~SelectionReader() { XDestroyWindow(display_, window_); }
  SelectionReader(const SelectionReader&) = delete;
  SelectionReader& operator=(const SelectionReader&) = delete;

  // The clipboard as text: the first text form its owner offers, UTF-8 before Latin-1.
  QString Text() {
    const Atom utf8 = Intern("UTF8_STRING");
    const Atom utf8Plain = Intern("text/plain;charset=utf-8");
    const Atom targets = Intern("TARGETS");
    std::optional<Property> offered = Convert(targets);
    if (!offered) return QString();
    // An owner that lists no targets is asked for each text form in turn.
    const bool listed = !offered->atoms.empty();
    for (const Atom target : {utf8, utf8Plain, Atom(XA_STRING)}) {
      if (listed && std::find(offered->atoms.begin(), offered->atoms.end(), target) ==
                        offered->atoms.end())
        continue;
      const std::optional<Property> text = Convert(target);
      if (!text) return QString();
      if (text->type == 0) continue;  // refused
      const auto size = static_cast<qsizetype>(text->bytes.size());
      return target == XA_STRING ? QString::fromLatin1(text->bytes.data(), size)
                                 : QString::fromUtf8(text->bytes.data(), size);
    }
    return QString();
  }

 private:
  Atom Intern(const char* name) const { return XInternAtom(display_, name, False); }

  // The owner's answer for `target`: type 0 when it refused; none when it did not answer.
  std::optional<Property> Convert(Atom target) {
    XConvertSelection(display_, clipboard_, target, property_, window_, CurrentTime);
    XEvent event;
    const auto answer = [this](const XEvent& e) {
      return e.type == SelectionNotify && e.xselection.requestor == window_;
    };
    if (!WaitForEvent(display_, patience_, answer, event)) return std::nullopt;
    if (event.xselection.property == 0) return Property{};
    std::optional<Property> first = TakeProperty(display_, window_, property_);
    if (!first || first->type != incr_) return first;
    // Incremental: deleting the property asked for the first piece; an empty piece ends it.
    Property whole{incr_, {}, {}};
    const auto piece = [this](const XEvent& e) {
      return e.type == PropertyNotify && e.xproperty.window == window_ &&
             e.xproperty.atom == property_ && e.xproperty.state == PropertyNewValue;
    };
    for (;;) {
      if (!WaitForEvent(display_, patience_, piece, event)) return std::nullopt;
      std::optional<Property> next = TakeProperty(display_, window_, property_);
      if (!next) return std::nullopt;
      if (next->bytes.empty()) return whole;
      whole.type = next->type;
      whole.bytes += next->bytes;
    }
  }

  Display* display_;
  std::chrono::milliseconds patience_;
  Window window_;
  Atom clipboard_;
  Atom property_;
  Atom incr_;
};

}  // namespace

QString ReadClipboardText(std::chrono::milliseconds patience) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // The program's own clipboard is answered by its own event loop, which waits meanwhile.
  if (clipboard->ownsClipboard()) return clipboard->text();
  const DisplayPtr display = OpenOwnConnection();
  if (!display) return clipboard->text();
  return SelectionReader(display.get(), patience).Text();
}

#else

QString ReadClipboardText(std::chrono::milliseconds) {
  return QGuiApplication::clipboard()->text();
}

#endif
