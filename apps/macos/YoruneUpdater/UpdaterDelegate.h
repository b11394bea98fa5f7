#pragma once

#include "Platform/Application.h"

namespace yorune::updater {

/// The application's delegate: once launching has finished, the program's work runs and the
/// application terminates.
class UpdaterDelegate final : public platform::ApplicationDelegate {
 public:
  explicit UpdaterDelegate(platform::Application& application) : application_(&application) {}

  void applicationDidFinishLaunching() override;

 private:
  platform::Application* application_;
};

}  // namespace yorune::updater
