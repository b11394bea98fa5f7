#pragma once

#include "Platform/MainQueue.h"

namespace yorune::platform {

/// What the application tells its delegate.
class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;
  /// Called once on the main thread, from the first `run`, once the event loop is running.
  virtual void applicationDidFinishLaunching() {}
};

/// The program's event loop and how it presents itself.
class Application {
 public:
  /// `regular` shows in the Dock and menu bar; `accessory` in neither.
  enum class ActivationPolicy { regular, accessory, prohibited };

  explicit Application(MainQueue& queue = MainQueue::main()) : queue_(&queue) {}
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  /// The program's application, on the main queue.
  static Application& shared();

  void setActivationPolicy(ActivationPolicy policy) { policy_ = policy; }
  ActivationPolicy activationPolicy() const { return policy_; }

  /// The delegate is not owned; it must outlive the event loop.
  void setDelegate(ApplicationDelegate* delegate) { delegate_ = delegate; }
  ApplicationDelegate* delegate() const { return delegate_; }

  /// Runs the event loop until `terminate`; the first call posts the delegate's
  /// `applicationDidFinishLaunching`.
  void run();

  /// Brings the application to the front before it shows a window or alert.
  void activate() { ++activationCount_; }
  int activationCount() const { return activationCount_; }

  /// Ends the event loop once the running item returns; `run` then returns.
  void terminate() { queue_->stop(); }

 private:
  MainQueue* queue_;
  ActivationPolicy policy_ = ActivationPolicy::regular;
  ApplicationDelegate* delegate_ = nullptr;
  bool launched_ = false;
  int activationCount_ = 0;
};

}  // namespace yorune::platform
