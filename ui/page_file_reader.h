#pragma once

#include <QObject>
#include <thread>
#include <vector>

#include "page_file.h"
#include "page_import.h"

// Reads page files beside the window's thread, so that no file, however large or slow,
// holds the window: each read gives one PageImport, told on the reader's thread. A file asked
// for while another is still being read takes its place: the newer wins, and the older's
// read is told to stop and its page is dropped.
class CPageFileReader : public QObject {
  Q_OBJECT
 public:
  explicit CPageFileReader(QObject* parent = nullptr);
  // A read still under way is told to stop, and waited for.
  ~CPageFileReader() override;

  void Read(const PageFilePath& path);
  // Whether a read is under way whose page is still to be told.
  bool Reading() const;

 signals:
  void read(const PageImport& page);

 private:
  void Done(unsigned generation, const PageImport& page);

  struct Job {
    unsigned generation;
    std::jthread thread;
  };
  // The reads under way, and those that have told their page and are ending.
  std::vector<Job> jobs_;
  unsigned generation_ = 0;
};
