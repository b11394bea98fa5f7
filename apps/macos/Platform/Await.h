#pragma once

// Waiting on the main thread without freezing it: the caller pumps the main queue until the
// work it started reports back, from whatever thread.

#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>
#include <variant>

#include "Platform/MainQueue.h"

namespace yorune::platform {

namespace detail {

template <class T>
struct AwaitState {
  using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

  std::mutex mutex;
  bool resolved = false;
  // Set on the main thread by an item posted behind the result, so everything posted before
  // the result, from the same thread, has run by the time the waiter sees it.
  bool done = false;
  std::optional<Stored> value;
  std::exception_ptr error;
  MainQueue* queue = nullptr;

  // The first result stays; later ones are dropped.
  bool finish(std::optional<Stored> result, std::exception_ptr failure,
              const std::shared_ptr<AwaitState>& self) {
    {
      std::lock_guard lock(mutex);
      if (resolved) return false;
      resolved = true;
      value = std::move(result);
      error = std::move(failure);
    }
    queue->post([self] {
      std::lock_guard lock(self->mutex);
      self->done = true;
    });
    return true;
  }

  bool isDone() {
    std::lock_guard lock(mutex);
    return done;
  }
};

}  // namespace detail

/// The handle through which started work hands its result to the waiting caller. Copies share
/// one result; only the first `resume` or `fail` counts.
template <class T>
class Completion {
 public:
  explicit Completion(std::shared_ptr<detail::AwaitState<T>> state) : state_(std::move(state)) {}

  /// Hands over the result; callable from any thread. False when a result was handed over
  /// before.
  template <class U = T>
  requires(!std::is_void_v<U>) bool resume(U value) const {
    return state_->finish(std::move(value), nullptr, state_);
  }
  template <class U = T>
  requires std::is_void_v<U>
  bool resume() const { return state_->finish(std::monostate{}, nullptr, state_); }

  /// Hands over a failure, thrown from `await`.
  bool fail(std::exception_ptr error) const {
    return state_->finish(std::nullopt, std::move(error), state_);
  }
  template <class E>
  bool fail(E error) const {
    return fail(std::make_exception_ptr(std::move(error)));
  }

 private:
  std::shared_ptr<detail::AwaitState<T>> state_;
};

/// Calls `start` with a completion handle, then runs the main queue until the handle is
/// resumed and every item posted before the resume has run; returns its value or throws its
/// failure. Call it on the main thread; waits nest and
/// end last-in first-out.
template <class T, class Start>
T await(Start&& start, MainQueue& queue = MainQueue::main()) {
  auto state = std::make_shared<detail::AwaitState<T>>();
  state->queue = &queue;
  start(Completion<T>(state));
  queue.runUntil([&state] { return state->isDone(); });
  std::lock_guard lock(state->mutex);
  if (state->error) std::rethrow_exception(state->error);
  if constexpr (!std::is_void_v<T>) return std::move(*state->value);
}

/// Runs `work` on a thread of its own while the main queue keeps running, and returns its
/// result or throws what it threw.
template <class Work>
auto awaitBackground(Work&& work, MainQueue& queue = MainQueue::main())
    -> std::invoke_result_t<Work&> {
  using T = std::invoke_result_t<Work&>;
  std::thread thread;
  struct Joiner {
    std::thread& thread;
    ~Joiner() {
      if (thread.joinable()) thread.join();
    }
  } joiner{thread};
  return await<T>(
      [&](Completion<T> completion) {
        thread = std::thread([&work, completion] {
          try {
            if constexpr (std::is_void_v<T>) {
              work();
              completion.resume();
            } else {
              completion.resume(work());
            }
          } catch (...) {
            completion.fail(std::current_exception());
          }
        });
      },
      queue);
}

}  // namespace yorune::platform
