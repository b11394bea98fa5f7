#pragma once

#include <mutex>
#include <utility>

namespace yorune::platform {

/// A value reachable only while its lock is held.
template <class T>
class Locked {
 public:
  explicit Locked(T value = T{}) : value_(std::move(value)) {}
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

  /// Calls `body` with the value under the lock and returns what it returns; `body` must not
  /// call out to code that could take the lock again.
  template <class Body>
  decltype(auto) withLock(Body&& body) {
    std::lock_guard lock(mutex_);
    return std::forward<Body>(body)(value_);
  }

 private:
  std::mutex mutex_;
  T value_;
};

}  // namespace yorune::platform
