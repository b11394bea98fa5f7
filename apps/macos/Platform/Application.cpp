/*
 * Drives the main queue as the event loop; the launch item reads the delegate only when it runs,
 * not when posted.
 */
#include "Platform/Application.h"

namespace yorune::platform {

Application& Application::shared() {
  static Application application(MainQueue::main());
  return application;
}

void Application::run() {
  if (!launched_) {
    launched_ = true;
    queue_->post([this] {
      if (delegate_ != nullptr) delegate_->applicationDidFinishLaunching();
    });
  }
  queue_->run();
}

}  // namespace yorune::platform
