// The syncs of a commit's step made side by side: each job's own error, the pool used step after
// step, and the threads leaving every signal to the program's own thread.

#include "platform/sync_pool.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <vector>

#include "platform/files.h"
#include "support/test_machine.h"

namespace pews::dos {
namespace {

TEST(SyncPoolTest, EachJobGetsItsOwnErrorStepAfterStep) {
  TempDir dir;
  dir.WriteFile("ONE.DAT", "1");
  dir.WriteFile("TWO.DAT", "2");
  const int one = ::open((dir.path() / "ONE.DAT").c_str(), O_RDWR | O_CLOEXEC);
  const int two = ::open((dir.path() / "TWO.DAT").c_str(), O_RDWR | O_CLOEXEC);
  const int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(one, 0);
  ASSERT_GE(two, 0);
  ASSERT_GE(folder, 0);
  SyncPool pool;
  for (int step = 0; step < 20; ++step) {
    std::vector<SyncJob> jobs{{one, true}, {-1, true}, {folder, false}, {two, true}, {-1, false}};
    pool.Run(jobs);
    EXPECT_EQ(jobs[0].Error, 0);
    EXPECT_EQ(jobs[1].Error, EBADF);
    EXPECT_EQ(jobs[2].Error, 0);
    EXPECT_EQ(jobs[3].Error, 0);
    EXPECT_EQ(jobs[4].Error, EBADF);
  }
  ::close(one);
  ::close(two);
  ::close(folder);
}

std::atomic<pthread_t> handled_by{};

TEST(SyncPoolTest, ASignalAfterACommitReachesTheProgramsOwnThread) {
  TempDir dir;
  auto files = MakeDosFiles(dir.path(), {}, FileOptions{kJournalFile, {}});
  {
    auto a = files->OpenRandom("A.DAT", 4);
    auto b = files->OpenRandom("B.DAT", 4);
    auto c = files->OpenRandom("C.DAT", 4);
    UnitOfWork unit(*files);
    a->Put(1, "AAAA");
    b->Put(1, "BBBB");
    c->Put(1, "CCCC");
    unit.Commit();  // three files synced side by side: the pool's threads are running
  }
  struct sigaction watch {};
  struct sigaction before {};
  watch.sa_handler = [](int) { handled_by = ::pthread_self(); };
  sigemptyset(&watch.sa_mask);
  ASSERT_EQ(::sigaction(SIGUSR1, &watch, &before), 0);
  // Sent to the process while this thread holds it back: a thread of the pool that took signals
  // would take it now; otherwise it waits for this thread.
  sigset_t usr1;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  handled_by = pthread_t{};
  ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &usr1, nullptr), 0);
  ASSERT_EQ(::kill(::getpid(), SIGUSR1), 0);
  ::usleep(50000);
  ASSERT_EQ(::pthread_sigmask(SIG_UNBLOCK, &usr1, nullptr), 0);
  EXPECT_TRUE(::pthread_equal(handled_by.load(), ::pthread_self()));
  ::sigaction(SIGUSR1, &before, nullptr);
  EXPECT_EQ(dir.ReadFile("A.DAT") + dir.ReadFile("B.DAT") + dir.ReadFile("C.DAT"),
            "AAAABBBBCCCC");
}

}  // namespace
}  // namespace pews::dos
