// Takes the clipboard and answers requests for it as the mode says, as a hung, a slow or a
// hostile program might:
//   silent            never answers
//   trickle           offers UTF8_STRING; sends it incrementally, 16 bytes every 0.9 s, forever
//   endless           offers UTF8_STRING; sends it incrementally, 1 MiB pieces, forever
//   text-only FILE    offers only TEXT; sends FILE as Latin-1 (STRING), incrementally, in
//                     pieces of 100 bytes with a 32-bit piece after the first one
//   html FILE         offers only text/html; sends FILE as it is, as text-only does
//   retaking          never answers, and takes the clipboard again twice a second, whoever
//                     has taken it meanwhile, until SIGUSR1; prints "asked" for each request
// Prints "owner" once it holds the clipboard; ends when another program takes it (retaking:
// once it has stopped retaking). With --primary it holds the primary selection instead.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace {

// A requestor that gave up has destroyed its window: the owner goes on.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

volatile std::sig_atomic_t stopRetaking = 0;
void StopRetaking(int) { stopRetaking = 1; }

struct Transfer {
  Window requestor = 0;
  Atom property = 0;
  Atom type = 0;
  std::size_t sent = 0;  // bytes of the page sent
  int pieces = 0;
  bool active = false;
};

class Owner {
 public:
  Owner(Display* display, std::string mode, std::string page, bool primary)
      : display_(display), mode_(std::move(mode)), page_(std::move(page)) {
    window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    clipboard_ = primary ? XA_PRIMARY : Intern("CLIPBOARD");
    targets_ = Intern("TARGETS");
    incr_ = Intern("INCR");
    offered_ = Intern(mode_ == "text-only" ? "TEXT"
                      : mode_ == "html"    ? "text/html"
                                           : "UTF8_STRING");
  }

  bool Take() {
    XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
    return XGetSelectionOwner(display_, clipboard_) == window_;
  }

  void Run() {
    for (;;) {
      if (mode_ == "retaking" && !stopRetaking && !Retake()) continue;
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == SelectionClear && (mode_ != "retaking" || stopRetaking)) return;
      if (event.type == SelectionRequest) Answer(event.xselectionrequest);
      if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete &&
          transfer_.active && event.xproperty.window == transfer_.requestor &&
          event.xproperty.atom == transfer_.property)
        SendPiece();
    }
  }

 private:
  Atom Intern(const char* name) { return XInternAtom(display_, name, False); }

  // Waits half a second for an event, and takes the clipboard again if none came; false
  // when there is no event to read.
  bool Retake() {
    if (XPending(display_) > 0) return true;
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    if (poll(&connection, 1, 500) > 0) return XPending(display_) > 0;
    if (!stopRetaking) Take();
    return false;
  }

  void Answer(const XSelectionRequestEvent& request) {
    if (mode_ == "retaking") {
      std::puts("asked");
      std::fflush(stdout);
    }
    if (mode_ == "silent" || mode_ == "retaking") return;
    const Atom property = request.property != None ? request.property : request.target;
    bool answered = true;
    if (request.target == targets_) {
      const Atom atoms[] = {targets_, offered_};
      XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(atoms), 2);
    } else if (request.target == offered_) {
      // Incremental: the requestor deletes the property for each next piece.
      XSelectInput(display_, request.requestor, PropertyChangeMask);
      const bool file = mode_ == "text-only" || mode_ == "html";
      const long lowerBound = file ? static_cast<long>(page_.size()) : 1 << 20;
      XChangeProperty(display_, request.requestor, property, incr_, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&lowerBound), 1);
      const Atom type = mode_ == "text-only" ? Atom(XA_STRING)
                        : mode_ == "html"    ? offered_
                                             : Intern("UTF8_STRING");
      transfer_ = {request.requestor, property, type, 0, 0, true};
    } else {
      answered = false;
    }
    XEvent notify{};
    notify.xselection.type = SelectionNotify;
    notify.xselection.requestor = request.requestor;
    notify.xselection.selection = request.selection;
    notify.xselection.target = request.target;
    notify.xselection.property = answered ? property : None;
    notify.xselection.time = request.time;
    XSendEvent(display_, request.requestor, False, 0, &notify);
    XFlush(display_);
  }

  void SendPiece() {
    Transfer& t = transfer_;
    if (mode_ == "trickle") {
      usleep(900000);
      static const char kPiece[] = "WFPSDWFPSDWFPSDW";
      Change(kPiece, 16);
    } else if (mode_ == "endless") {
      static const std::string kPiece(1 << 20, 'W');
      Change(kPiece.data(), static_cast<int>(kPiece.size()));
    } else if (t.pieces == 1) {
      // Not text: a reader must pass it by, not take it as the end.
      const long numbers[] = {1, 2, 3};
      XChangeProperty(display_, t.requestor, t.property, XA_INTEGER, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(numbers), 3);
    } else {
      const std::size_t n = std::min<std::size_t>(100, page_.size() - t.sent);
      Change(page_.data() + t.sent, static_cast<int>(n));
      t.sent += n;
      if (n == 0) t.active = false;  // the empty piece ends the transfer
    }
    ++t.pieces;
    XFlush(display_);
  }

  void Change(const char* data, int size) {
    XChangeProperty(display_, transfer_.requestor, transfer_.property, transfer_.type, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(data), size);
  }

  Display* display_;
  std::string mode_;
  std::string page_;
  Window window_ = 0;
  Atom clipboard_ = 0, targets_ = 0, incr_ = 0, offered_ = 0;
  Transfer transfer_;
};

}  // namespace

int main(int argc, char** argv) {
  const bool primary = argc > 1 && std::string(argv[1]) == "--primary";
  if (primary) {
    --argc;
    ++argv;
  }
  const std::string mode = argc > 1 ? argv[1] : "";
  const bool file = mode == "text-only" || mode == "html";
  if (mode != "silent" && mode != "trickle" && mode != "endless" && !file && mode != "retaking") {
    std::fprintf(stderr,
                 "usage: clipboard_owner [--primary] silent|trickle|endless|text-only FILE|"
                 "html FILE|retaking\n");
    return 2;
  }
  std::signal(SIGUSR1, StopRetaking);
  std::string page;
  if (file) {
    std::ifstream in(argc > 2 ? argv[2] : "", std::ios::binary);
    if (!in) return 2;
    page.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  XSetErrorHandler(IgnoreErrors);
  Owner owner(display, mode, page, primary);
  if (!owner.Take()) return 1;
  std::puts("owner");
  std::fflush(stdout);
  owner.Run();
  XCloseDisplay(display);
  return 0;
}
