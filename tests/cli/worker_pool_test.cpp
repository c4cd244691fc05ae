// The ordered worker pool: results are delivered in order however the jobs
// finish, no more than `ahead` wait, and a refusal stops the run.
#include "cli/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace tagloom {
namespace {

TEST(WorkerPool, DeliversInOrderWhenJobsFinishOutOfOrder) {
  // Each even job waits until the odd job after it has finished, so with two
  // workers the jobs finish in the order 1, 0, 3, 2, ...
  const size_t count = 40;
  std::mutex mutex;
  std::condition_variable finished;
  std::vector<bool> done(count, false);
  std::vector<size_t> finishOrder;
  std::vector<size_t> delivered;
  auto job = [&](size_t i) {
    std::unique_lock<std::mutex> lock(mutex);
    if (i % 2 == 0) finished.wait(lock, [&] { return done[i + 1]; });
    done[i] = true;
    finishOrder.push_back(i);
    finished.notify_all();
  };
  auto deliver = [&](size_t i) {
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_TRUE(done[i]);
    delivered.push_back(i);
    return true;
  };
  runInOrder(count, PoolSize{2, 4}, job, deliver);
  ASSERT_EQ(delivered.size(), count);
  for (size_t i = 0; i < count; ++i) EXPECT_EQ(delivered[i], i);
  EXPECT_EQ(finishOrder[0], 1u);
  EXPECT_EQ(finishOrder[1], 0u);
}

TEST(WorkerPool, NoMoreThanAheadResultsWait) {
  const size_t ahead = 3;
  std::atomic<size_t> delivered{0};
  std::atomic<bool> overrun{false};
  std::atomic<size_t> jobs{0};
  auto job = [&](size_t i) {
    if (i >= delivered.load() + ahead) overrun = true;
    ++jobs;
  };
  auto deliver = [&](size_t i) {
    delivered = i + 1;
    return true;
  };
  runInOrder(500, PoolSize{4, ahead}, job, deliver);
  EXPECT_FALSE(overrun);
  EXPECT_EQ(jobs, 500u);
  EXPECT_EQ(delivered, 500u);
}

TEST(WorkerPool, ARefusalStopsTheRun) {
  for (unsigned workers : {1u, 3u}) {
    std::atomic<size_t> jobs{0};
    std::vector<size_t> delivered;
    runInOrder(
        1000, PoolSize{workers, 2}, [&](size_t) { ++jobs; },
        [&](size_t i) {
          delivered.push_back(i);
          return i < 4;
        });
    EXPECT_EQ(delivered, (std::vector<size_t>{0, 1, 2, 3, 4}));
    // At most the ones under way when it stopped ran past it.
    EXPECT_LE(jobs.load(), 5u + 2u);
  }
}

TEST(WorkerPool, WorkerCount) {
  EXPECT_EQ(workerCount(8, 3), 3u);
  EXPECT_EQ(workerCount(2, 100), 2u);
  EXPECT_EQ(workerCount(4, 0), 1u);
  EXPECT_GE(workerCount(0, 1000), 1u);
}

}  // namespace
}  // namespace tagloom
