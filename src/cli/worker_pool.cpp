// The ordered worker pool; see worker_pool.h.
#include "cli/worker_pool.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace tagloom {

// Runs numbered jobs on several threads while the calling thread delivers them in order. Workers
// claim the next number under one mutex, run the job unlocked and mark it done; the caller waits
// for each number in turn, delivers it and raises `delivered`, which lets workers claim further.
// Both sides wait on the same condition variable, so every change is announced with notify_all.
unsigned workerCount(unsigned asked, size_t jobs) {
  unsigned workers = asked != 0 ? asked : std::thread::hardware_concurrency();
  if (workers == 0) workers = 1;
  if (jobs < workers) workers = static_cast<unsigned>(std::max<size_t>(jobs, 1));
  return workers;
}

void runInOrder(size_t count, PoolSize size, const std::function<void(size_t)>& job,
                const std::function<bool(size_t)>& deliver) {
  const unsigned workers = workerCount(size.workers, count);
  if (workers <= 1) {
    for (size_t i = 0; i < count; ++i) {
      job(i);
      if (!deliver(i)) return;
    }
    return;
  }
  const size_t ahead = size.ahead != 0 ? size.ahead : size_t{4} * workers;

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<char> done(count, 0);
  size_t next = 0;       // the next job to start
  size_t delivered = 0;  // jobs delivered so far
  bool stop = false;

  auto work = [&] {
    for (;;) {
      size_t i;
      {
        std::unique_lock<std::mutex> lock(mutex);
        // With ahead 16 and nothing delivered, jobs 0 to 15 may start; job 16 waits until job 0 is
        // delivered.
        changed.wait(lock, [&] { return stop || next == count || next < delivered + ahead; });
        if (stop || next == count) return;
        i = next++;
      }
      job(i);
      {
        std::lock_guard<std::mutex> lock(mutex);
        done[i] = 1;
      }
      changed.notify_all();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(workers);
  for (unsigned w = 0; w < workers; ++w) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads than asked for still do all the work
    }
  }
  if (threads.empty()) {
    runInOrder(count, PoolSize{1, 0}, job, deliver);
    return;
  }

  for (size_t i = 0; i < count; ++i) {
    {
      std::unique_lock<std::mutex> lock(mutex);
      changed.wait(lock, [&] { return done[i] != 0; });
    }
    // Called without the lock, so workers carry on during a slow delivery.
    const bool more = deliver(i);
    {
      std::lock_guard<std::mutex> lock(mutex);
      delivered = i + 1;
      if (!more) stop = true;
    }
    changed.notify_all();
    if (!more) break;
  }
  // The threads use this call's locals by reference, so they must end before it returns.
  for (std::thread& t : threads) t.join();
}

}  // namespace tagloom
