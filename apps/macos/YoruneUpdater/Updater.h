#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Update/UpdateManifest.h"

#include "Platform/Application.h"
#include "Platform/Dialogs.h"
#include "Platform/Logger.h"
#include "YoruneUpdater/PackageVerifier.h"
#include "YoruneUpdater/ProgressWindow.h"
#include "YoruneUpdater/UpdateClient.h"

namespace yorune::updater {

/// Runs one update pass: checks, asks, downloads, verifies, installs and reports.
class Updater : public std::enable_shared_from_this<Updater> {
 public:
  /// Where the pass talks to and what it runs. The defaults are the shipped ones; only tests
  /// construct another, and nothing is read from the environment, arguments or files.
  struct Configuration {
    std::string manifestURL{DefaultSettings::updateManifestURL};
    std::string downloadBaseURL{DefaultSettings::updateDownloadBaseURL};
    std::string latestReleaseURL{DefaultSettings::latestReleaseURL};
    std::int64_t maximumPackageBytes = DefaultSettings::maximumUpdatePackageBytes;
    double manifestTimeout = DefaultSettings::updateManifestTimeout;
    double downloadTimeout = DefaultSettings::updateDownloadTimeout;
    double requestTimeout = updater::requestTimeout;
    double verificationTimeout = DefaultSettings::updateVerificationTimeout;
    double installTimeout = DefaultSettings::updateInstallTimeout;
    std::filesystem::path spctl = "/usr/sbin/spctl";
    std::filesystem::path osascript = "/usr/bin/osascript";
    const CodeSignature* codeSignature = &buildCodeSignature();
    /// Certificates trusted in place of the system's.
    std::optional<std::filesystem::path> certificateAuthorityFile;
    /// The folder the work directory goes in; none: the user's temporary directory.
    std::optional<std::filesystem::path> temporaryDirectory;
  };

  /// What the pass shows and where it logs.
  struct Services {
    platform::Application& application;
    platform::ProgressPanel& panel;
    platform::AlertPresenter& alerts;
    platform::Workspace& workspace;
    platform::LogSink& log;
  };

  /// An updater whose installed version is `version` (the bundle's text, parsed here).
  static std::shared_ptr<Updater> create(std::string_view version, Services services,
                                         Configuration configuration);

  Updater(std::string_view version, Services services, Configuration configuration);

  const std::optional<ReleaseVersion> installedVersion;
  UpdateClient client;
  PackageVerifier verifier;
  PackageInstaller installer;
  ProgressWindow progress;

  /// One whole pass, failure alert and clean-up included; never fails. Main thread.
  void run();

  /// The release notes shown in the confirmation: per note "v" + version + " (" + date + ")",
  /// two line feeds and the body with "### " dropped at line starts, notes joined by two line
  /// feeds; no length limit.
  static platform::AccessoryTextView notesView(std::span<const ReleaseNote> notes);

  /// "ダウンロード中… " + the whole percent, rounded down, + "%": 0.999 shows 99.
  static std::string downloadProgressText(double fraction);

  /// The last work directory a pass chose (whether or not it was created).
  const std::optional<std::filesystem::path>& lastWorkDirectory() const {
    return lastWorkDirectory_;
  }

 private:
  void update(const std::optional<std::filesystem::path>& directory);
  void showDownloadProgress(double fraction);
  std::function<void()> cancelHandler();
  void cancel();

  bool confirm(const ReleaseVersion& version, const ReleaseVersion& current,
               std::span<const ReleaseNote> notes);
  void showFailure(UpdateFailure failure);
  void showPlainAlert(std::string messageText, std::string informativeText);

  Services services_;
  Configuration configuration_;
  std::shared_ptr<PackageDownload> download_;
  bool cancelled_ = false;
  platform::Logger logger_;
  std::optional<std::filesystem::path> lastWorkDirectory_;
};

/// The application's delegate: once launching has finished it runs one pass, then terminates
/// the application whatever the outcome.
class UpdaterDelegate final : public platform::ApplicationDelegate {
 public:
  UpdaterDelegate(std::shared_ptr<Updater> updater, platform::Application& application)
      : updater_(std::move(updater)), application_(&application) {}

  void applicationDidFinishLaunching() override;

 private:
  std::shared_ptr<Updater> updater_;
  platform::Application* application_;
};

}  // namespace yorune::updater
