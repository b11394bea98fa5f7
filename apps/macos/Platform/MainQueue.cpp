/*
 * Runs work items on the thread that calls `run` or `runOne`, while other threads hand them over
 * under one mutex. Timed items wait in a map sorted by deadline and join the back of the ready
 * queue once `runOne` finds them due. Each post signals the condition variable, so a sleeping
 * `runOne` looks at both containers again.
 */
#include "Platform/MainQueue.h"

#include <cmath>

#include <unistd.h>

namespace yorune::platform {

MainQueue& MainQueue::main() {
  static MainQueue queue;
  return queue;
}

bool MainQueue::isMainThread() { return ::gettid() == ::getpid(); }

void MainQueue::post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(work));
  }
  wakeUp_.notify_one();
}

void MainQueue::postAfter(double seconds, std::function<void()> work) {
  const double clamped = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
  // Rounded up to the clock's tick, so an item never runs before its time.
  const auto delay = std::chrono::ceil<Clock::duration>(std::chrono::duration<double>(clamped));
  const Clock::time_point deadline = Clock::now() + delay;
  {
    std::lock_guard lock(mutex_);
    timers_.emplace(Timer{deadline, nextSequence_++}, std::move(work));
  }
  wakeUp_.notify_one();
}

void MainQueue::run() {
  runUntil([this] { return stopRequested_.exchange(false); });
}

void MainQueue::stop() {
  stopRequested_ = true;
  // The stop flag is checked only between items, so an empty item makes a waiting `runOne` return.
  post([] {});
}

void MainQueue::runOne() {
  std::function<void()> work;
  {
    std::unique_lock lock(mutex_);
    while (true) {
      const Clock::time_point now = Clock::now();
      while (!timers_.empty() && timers_.begin()->first.deadline <= now) {
        items_.push_back(std::move(timers_.begin()->second));
        timers_.erase(timers_.begin());
      }
      if (!items_.empty()) break;
      if (timers_.empty()) {
        wakeUp_.wait(lock);
      } else {
        wakeUp_.wait_until(lock, timers_.begin()->first.deadline);
      }
    }
    work = std::move(items_.front());
    items_.pop_front();
  }
  // Called with the mutex released, so the item may itself post work or run the queue.
  work();
}

}  // namespace yorune::platform
