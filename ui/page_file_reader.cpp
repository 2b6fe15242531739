#include "page_file_reader.h"

#include <QMetaObject>
#include <algorithm>
#include <new>
#include <utility>

namespace {

// A page file's import on a thread of its own, which nothing may leave: memory that runs out
// is told as the page's.
PageImport ReadBeside(const PageFilePath& path, std::stop_token stop) {
  try {
    return ReadSavedPageFile(path, std::move(stop));
  } catch (const std::bad_alloc&) {
    return {.source = PageSource::File, .unread = Unread::NoMemory, .path = path};
  }
}

}  // namespace

CPageFileReader::CPageFileReader(QObject* parent) : QObject(parent) {}

CPageFileReader::~CPageFileReader() = default;

void CPageFileReader::Read(const PageFilePath& path) {
  for (Job& job : jobs_) job.thread.request_stop();
  const unsigned generation = ++generation_;
  jobs_.push_back({generation, std::jthread([this, path, generation](std::stop_token stop) {
                     PageImport page = ReadBeside(path, std::move(stop));
                     // Handed to the reader's thread; the reader waits for its reads to end.
                     QMetaObject::invokeMethod(
                         this,
                         [this, generation, page = std::move(page)] { Done(generation, page); },
                         Qt::QueuedConnection);
                   })});
}

bool CPageFileReader::Reading() const {
  return std::any_of(jobs_.begin(), jobs_.end(),
                     [this](const Job& job) { return job.generation == generation_; });
}

void CPageFileReader::Done(unsigned generation, const PageImport& page) {
  // The read's thread has told its page and is ending.
  std::erase_if(jobs_, [generation](const Job& job) { return job.generation == generation; });
  if (generation == generation_) emit read(page);
}
