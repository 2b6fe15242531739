// The keystroke benchmark's hands and clock (bench/keystroke.sh runs it): types into X windows
// as a person does and times each key end to end, from the key sent through the X test
// extension to the last damage that the window's program draws for it.
//   bench_keystroke_driver KEYS WINDOW...
// The windows take turns: each is given the focus and left to settle, then gets a gesture
// typed and taken back (two keys), until each has had KEYS keys. Prints one line per window,
// in the order given: the median of its keys in milliseconds.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

// A key's paint ends once its window has drawn nothing more for this long: a keystroke's
// paint is one pass, handed to the server at once, and the cursor blinks only half a second
// after a key.
constexpr std::chrono::milliseconds kQuiet{30};
// The focus and what it repaints settle for this long.
constexpr std::chrono::milliseconds kSettle{150};
// A key that draws nothing in this time did not reach the program.
constexpr std::chrono::seconds kNoPaint{20};

struct Driver {
  Display* display = nullptr;
  int damageEvent = 0;

  // Waits for damage to `window` until it has been quiet for `quiet`, or `limit` has passed
  // with none at all; returns when the last damage came, if any did.
  std::optional<Clock::time_point> LastDamage(Window window, Clock::duration quiet,
                                              Clock::duration limit) const {
    std::optional<Clock::time_point> last;
    const Clock::time_point start = Clock::now();
    while (true) {
      while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != damageEvent + XDamageNotify) continue;
        const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
        if (damage.drawable == window) last = Clock::now();
      }
      const Clock::time_point now = Clock::now();
      const Clock::time_point end = last ? *last + quiet : start + limit;
      if (now >= end) return last;
      pollfd connection{ConnectionNumber(display), POLLIN, 0};
      const auto wait = std::chrono::ceil<std::chrono::milliseconds>(end - now);
      poll(&connection, 1, static_cast<int>(wait.count()));
    }
  }

  // The time from sending `key` to the last damage it causes in `window`.
  std::optional<double> Key(Window window, KeySym key) const {
    const KeyCode code = XKeysymToKeycode(display, key);
    const Clock::time_point sent = Clock::now();
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
    const auto last = LastDamage(window, kQuiet, kNoPaint);
    if (!last) return std::nullopt;
    return Milliseconds(*last - sent).count();
  }

  void Focus(Window window) const {
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XFlush(display);
    LastDamage(window, kSettle, kSettle);
  }
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_keystroke_driver KEYS WINDOW...\n");
    return 2;
  }
  const int keys = std::max(2, std::atoi(argv[1]));
  std::vector<Window> windows;
  for (int i = 2; i < argc; ++i) windows.push_back(std::strtoul(argv[i], nullptr, 0));

  Driver driver;
  driver.display = XOpenDisplay(nullptr);
  if (!driver.display) {
    std::fprintf(stderr, "bench_keystroke_driver: no display\n");
    return 1;
  }
  int damageError = 0, major = 0, minor = 0, testEvent = 0, testError = 0;
  if (!XDamageQueryExtension(driver.display, &driver.damageEvent, &damageError) ||
      !XTestQueryExtension(driver.display, &testEvent, &testError, &major, &minor)) {
    std::fprintf(stderr, "bench_keystroke_driver: the server lacks DAMAGE or XTEST\n");
    return 1;
  }
  for (const Window window : windows)
    XDamageCreate(driver.display, window, XDamageReportRawRectangles);

  std::vector<std::vector<double>> times(windows.size());
  for (int round = 0; round < keys / 2; ++round) {
    // Each window in turn goes first, so that none always follows the same one.
    for (std::size_t turn = 0; turn < windows.size(); ++turn) {
      const std::size_t i = (turn + static_cast<std::size_t>(round)) % windows.size();
      driver.Focus(windows[i]);
      for (const KeySym key : {KeySym(XK_w), KeySym(XK_BackSpace)}) {
        const std::optional<double> time = driver.Key(windows[i], key);
        if (!time) {
          std::fprintf(stderr, "bench_keystroke_driver: window 0x%lx drew nothing for a key\n",
                       windows[i]);
          return 1;
        }
        times[i].push_back(*time);
      }
    }
  }
  for (const std::vector<double>& each : times) std::printf("%.3f\n", Median(each));
  XCloseDisplay(driver.display);
  return 0;
}
