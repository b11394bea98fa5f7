/*
 * Sets up the transfer library and the application, builds the updater with the shipped
 * configuration and hands it to a delegate; the pass itself starts inside `application.run()`,
 * once launching has finished.
 */
#include "Platform/Application.h"
#include "Platform/Dialogs.h"
#include "Platform/Logger.h"
#include "Platform/Network.h"
#include "YoruneUpdater/Updater.h"
#include "YoruneUpdater/UpdaterIdentity.h"

int main() {
  using namespace yorune;
  // Before any thread exists: the transfer library's set-up is not thread-safe.
  platform::Network::globalInit();
  platform::Application& application = platform::Application::shared();
  application.setActivationPolicy(platform::Application::ActivationPolicy::accessory);
  const auto updater =
      updater::Updater::create(updater::UpdaterIdentity::version(),
                               {application, platform::consolePanel(), platform::consoleAlerts(),
                                platform::systemWorkspace(), platform::systemLog()},
                               updater::Updater::Configuration());
  // The application is given only this local's address, so the delegate must live until `run`
  // returns.
  updater::UpdaterDelegate delegate(updater, application);
  application.setDelegate(&delegate);
  application.run();
  return 0;
}
