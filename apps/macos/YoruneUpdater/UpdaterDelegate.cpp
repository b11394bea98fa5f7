/*
 * Ends the application as soon as launching has finished.
 */
#include "YoruneUpdater/UpdaterDelegate.h"

namespace yorune::updater {

void UpdaterDelegate::applicationDidFinishLaunching() { application_->terminate(); }

}  // namespace yorune::updater
