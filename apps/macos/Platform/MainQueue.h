#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

namespace yorune::platform {

/// The work queue of the main thread: items posted from any thread run on the thread that runs
/// the queue, one at a time, in the order posted.
class MainQueue {
 public:
  using Clock = std::chrono::steady_clock;

  MainQueue() = default;
  MainQueue(const MainQueue&) = delete;
  MainQueue& operator=(const MainQueue&) = delete;

  /// The queue of the program's main thread.
  static MainQueue& main();

  /// True on the process's initial thread.
  static bool isMainThread();

  /// Appends `work`; callable from any thread.
  void post(std::function<void()> work);

  /// Runs `work` once `seconds` have passed on the steady clock, never earlier; items due at the
  /// same time run in the order posted. Callable from any thread.
  void postAfter(double seconds, std::function<void()> work);

  /// Runs items until `stop()`; a stop requested before `run` ends the next `run` at once.
  void run();

  /// Ends the innermost `run` after the item that is running; callable from any thread.
  void stop();

  /// Runs items, waiting for them, until `done()` holds; `done` is checked before each item.
  /// Waits nest: an inner wait runs every item, including those an outer wait is waiting for.
  template <class Done>
  void runUntil(Done&& done) {
    while (!done()) runOne();
  }

  /// Waits for the next due item and runs it.
  void runOne();

 private:
  struct Timer {
    Clock::time_point deadline;
    std::uint64_t sequence = 0;
    bool operator<(const Timer& other) const {
      return deadline != other.deadline ? deadline < other.deadline : sequence < other.sequence;
    }
  };

  std::mutex mutex_;
  std::condition_variable wakeUp_;
  std::deque<std::function<void()>> items_;
  std::map<Timer, std::function<void()>> timers_;
  std::uint64_t nextSequence_ = 0;
  std::atomic<bool> stopRequested_ = false;
};

}  // namespace yorune::platform
