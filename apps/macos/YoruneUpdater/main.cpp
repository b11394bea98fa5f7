#include "Platform/Application.h"
#include "YoruneUpdater/UpdaterDelegate.h"
#include "YoruneUpdater/UpdaterIdentity.h"

int main() {
  using namespace yorune;
  platform::Application& application = platform::Application::shared();
  application.setActivationPolicy(platform::Application::ActivationPolicy::accessory);
  static_cast<void>(updater::UpdaterIdentity::version());
  updater::UpdaterDelegate delegate(application);
  application.setDelegate(&delegate);
  application.run();
  return 0;
}
