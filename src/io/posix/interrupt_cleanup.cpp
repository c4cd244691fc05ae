// Removing named temporary files on SIGINT, SIGTERM and SIGHUP; see
// interrupt_cleanup.h and temporary_slots.h.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "io/interrupt_cleanup.h"
#include "io/posix/temporary_slots.h"

namespace tagloom {

namespace {

constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};

enum SlotState : int { kFree, kFilling, kNamed };

struct Slot {
  std::atomic<int> state{kFree};
  int folder = -1;
  char name[64] = {};
};

// The program's one piece of mutable global state, and on purpose: a signal
// handler can reach nothing else. Each worker that is writing a named
// temporary file holds a slot; the handler removes the files of the slots
// marked kNamed, whose folder and name are complete before the mark is set.
constexpr int kSlots = 64;
Slot slots[kSlots];

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots");

extern "C" void removeTemporaries(int signal) {
  for (Slot& slot : slots) {
    if (slot.state.load(std::memory_order_acquire) == kNamed) unlinkat(slot.folder, slot.name, 0);
  }
  // Ends the program the way the signal would have: with the default action
  // restored, the signal raised again is delivered when the handler returns.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);
}

}  // namespace

namespace posix {

int rememberTemporary(int folder, const std::string& name) {
  for (;;) {
    for (int i = 0; i < kSlots; ++i) {
      int expected = kFree;
      if (!slots[i].state.compare_exchange_strong(expected, kFilling, std::memory_order_acquire)) continue;
      slots[i].folder = folder;
      const size_t size = std::min(name.size(), sizeof slots[i].name - 1);
      std::memcpy(slots[i].name, name.data(), size);
      slots[i].name[size] = '\0';
      slots[i].state.store(kNamed, std::memory_order_release);
      return i;
    }
    sched_yield();
  }
}

void forgetTemporary(int slot) {
  if (slot >= 0) slots[slot].state.store(kFree, std::memory_order_release);
}

}  // namespace posix

InterruptCleanup::InterruptCleanup() {
  for (int i = 0; i < 3; ++i) {
    struct sigaction previous {};
    if (sigaction(kSignals[i], nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
    struct sigaction handler {};
    handler.sa_handler = removeTemporaries;
    sigemptyset(&handler.sa_mask);
    for (int s : kSignals) sigaddset(&handler.sa_mask, s);
    installed_[i] = sigaction(kSignals[i], &handler, nullptr) == 0;
  }
}

InterruptCleanup::~InterruptCleanup() {
  for (int i = 0; i < 3; ++i) {
    if (!installed_[i]) continue;
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(kSignals[i], &fallback, nullptr);
  }
}

}  // namespace tagloom
