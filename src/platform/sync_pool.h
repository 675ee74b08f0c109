#pragma once
// Syncs made side by side: the files a commit syncs at one step do not wait on one another, and a
// disk that is busy flushes them in one go instead of one after the other.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

namespace pews::dos {

// One sync of a step: the file's bytes and the length that reaches them (fdatasync), or the file
// whole with its times (fsync, for a folder's names).
struct SyncJob {
  int Fd = -1;
  bool DataOnly = true;
  int Error = 0;  // after Run: 0, or the errno of the failure
};

// A few threads that make syncs; started at the first step with more than one sync, stopped
// with the pool. They take no signals: those stay with the program's own thread.
class SyncPool {
 public:
  SyncPool() = default;
  SyncPool(const SyncPool&) = delete;
  SyncPool& operator=(const SyncPool&) = delete;
  ~SyncPool();

  // Makes every sync of `jobs`, side by side, and returns once all are done (their errors in
  // the jobs). The calling thread makes some of them; without threads, it makes them all.
  void Run(std::vector<SyncJob>& jobs);

 private:
  void StartWorkers(size_t wanted);
  void Work();
  // Takes the next job not yet taken, or null.
  SyncJob* Take();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<SyncJob>* jobs_ = nullptr;  // the step in hand
  size_t next_ = 0;
  size_t unfinished_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

// Makes `job` (EINVAL and EROFS, a file that cannot be synced, count as done).
void MakeSync(SyncJob& job);

}  // namespace pews::dos
