#include "Platform/Application.h"
#include "Platform/Network.h"
#include "YoruneUpdater/UpdaterDelegate.h"
#include "YoruneUpdater/UpdaterIdentity.h"

int main() {
  using namespace yorune;
  // Before any thread exists: the transfer library's set-up is not thread-safe.
  platform::Network::globalInit();
  platform::Application& application = platform::Application::shared();
  application.setActivationPolicy(platform::Application::ActivationPolicy::accessory);
  static_cast<void>(updater::UpdaterIdentity::version());
  updater::UpdaterDelegate delegate(application);
  application.setDelegate(&delegate);
  application.run();
  return 0;
}
