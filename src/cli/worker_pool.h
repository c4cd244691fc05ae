// Running many independent jobs on a pool of threads while their results are
// used in order, so that output comes in argument order however the work is
// spread.
#pragma once

#include <cstddef>
#include <functional>

namespace tagloom {

struct PoolSize {
  unsigned workers = 0;  // 0: one per hardware thread
  size_t ahead = 0;      // 0: four per worker
};

// The number of workers for `jobs` jobs: as asked, else one per hardware
// thread, never more than there are jobs, at least one.
unsigned workerCount(unsigned asked, size_t jobs);

// Job i runs on some worker, and deliver(i) runs on the calling thread once
// jobs 0..i are done and 0..i-1 delivered; at most `ahead` finished results
// wait for their turn, which bounds the memory they hold. When
// deliver returns false no further job is started and none delivered; the
// jobs already running finish first. With one worker everything runs on the
// calling thread, job and deliver in turn.
void runInOrder(size_t count, PoolSize size, const std::function<void(size_t)>& job,
                const std::function<bool(size_t)>& deliver);

}  // namespace tagloom
