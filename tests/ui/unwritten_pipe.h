#pragma once

#include <QString>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A named pipe that no program writes to, standing where a page file would: reading it must
// not wait for a writer. Should a read wait all the same, the pipe is opened for writing and
// closed again after 5 s, so that the wait ends with an empty page and the test fails rather
// than hangs.
class UnwrittenPipe {
 public:
  explicit UnwrittenPipe(const QString& path)
      : path_(path.toStdString()), made_(mkfifo(path_.c_str(), 0600) == 0) {
    if (!made_) return;
    release_ = std::jthread([this](std::stop_token stop) {
      std::mutex mutex;
      std::condition_variable_any wake;
      std::unique_lock lock(mutex);
      if (wake.wait_for(lock, stop, std::chrono::seconds(5), [] { return false; }) ||
          stop.stop_requested())
        return;
      // Opening for writing succeeds only while a reader waits; then it ends that wait.
      while (!stop.stop_requested()) {
        const int writer = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) close(writer);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    });
  }
  ~UnwrittenPipe() {
    release_ = {};
    if (made_) unlink(path_.c_str());
  }
  UnwrittenPipe(const UnwrittenPipe&) = delete;
  UnwrittenPipe& operator=(const UnwrittenPipe&) = delete;

  bool made() const { return made_; }

 private:
  std::string path_;
  bool made_;
  std::jthread release_;
};
#endif
