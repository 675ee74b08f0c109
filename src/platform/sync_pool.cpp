#include "platform/sync_pool.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace pews::dos {

namespace {

// As many syncs at once as a unit of the office has files, less the caller's own.
constexpr size_t kMostWorkers = 3;

}  // namespace

void MakeSync(SyncJob& job) {
  const int result = job.DataOnly ? ::fdatasync(job.Fd) : ::fsync(job.Fd);
  job.Error = (result == 0 || errno == EINVAL || errno == EROFS) ? 0 : errno;
}

SyncPool::~SyncPool() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void SyncPool::Run(std::vector<SyncJob>& jobs) {
  if (jobs.size() <= 1) {
    for (SyncJob& job : jobs) MakeSync(job);
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  StartWorkers(jobs.size() - 1);
  jobs_ = &jobs;
  next_ = 0;
  unfinished_ = jobs.size();
  const size_t helpers = std::min(jobs.size() - 1, workers_.size());
  lock.unlock();
  for (size_t i = 0; i < helpers; ++i) wake_.notify_one();  // as many as there are jobs to share
  lock.lock();
  while (SyncJob* job = Take()) {
    lock.unlock();
    MakeSync(*job);
    lock.lock();
    --unfinished_;
  }
  done_.wait(lock, [&] { return unfinished_ == 0; });
  jobs_ = nullptr;
}

void SyncPool::StartWorkers(size_t wanted) {
  if (wanted > kMostWorkers) wanted = kMostWorkers;
  if (workers_.size() >= wanted) return;
  // The threads start with every signal blocked, so a signal meant for the program (a hang-up,
  // an interrupt) reaches the thread that handles it.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  if (::pthread_sigmask(SIG_SETMASK, &all, &before) != 0) return;
  try {
    while (workers_.size() < wanted) workers_.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
    // No thread to be had: the caller makes the rest of the syncs itself.
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

SyncJob* SyncPool::Take() {
  if (jobs_ == nullptr || next_ >= jobs_->size()) return nullptr;
  return &(*jobs_)[next_++];
}

void SyncPool::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || (jobs_ != nullptr && next_ < jobs_->size()); });
    if (stopping_) return;
    SyncJob* job = Take();
    lock.unlock();
    MakeSync(*job);
    lock.lock();
    if (--unfinished_ == 0) {
      lock.unlock();
      done_.notify_one();
      lock.lock();
    }
  }
}

}  // namespace pews::dos
