// A Qt generic plugin, loaded into any Qt program through QT_QPA_GENERIC_PLUGINS, that
// reports when the program's first window has been painted and flushed, and how much memory
// the process holds then; then it ends the process. The start-up benchmark loads it into kr and
// into the bare window alike, so neither program carries code for being measured.
#include <QCoreApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace {

long StatusKilobytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field + ":", 0) == 0)
      return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
  return -1;
}

class FirstPaintProbe : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
      seen_ = true;
      // Queued: it runs once this paint pass has ended and the window has been flushed.
      QTimer::singleShot(0, this, &FirstPaintProbe::Report);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static void Report() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("first_paint_us=%lld rss_kb=%ld hwm_kb=%ld\n",
                static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000,
                StatusKilobytes("VmRSS"), StatusKilobytes("VmHWM"));
    std::fflush(stdout);
    std::_Exit(0);
  }

  bool seen_ = false;
};

}  // namespace

class FirstPaintProbePlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "first_paint_probe.json")

 public:
  QObject* create(const QString& /*name*/, const QString& /*parameters*/) override {
    auto* probe = new FirstPaintProbe(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(probe);
    return probe;
  }
};

#include "first_paint_probe.moc"
