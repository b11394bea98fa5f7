#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/DecodingError.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Update/UpdateManifest.h"

#include "Platform/Locked.h"
#include "Platform/Logger.h"
#include "Platform/Network.h"

namespace yorune::updater {

/// Why an update pass ended early; the case name is the text written to the log.
enum class UpdateFailure {
  network,
  unreadable,
  noPackage,
  tooLarge,
  digestMismatch,
  signature,
  unsignedApp,
  installFailed,
  cancelled,
};

constexpr std::array<std::string_view, 9> caseNames(UpdateFailure) {
  return {"network",   "unreadable",  "noPackage",     "tooLarge", "digestMismatch",
          "signature", "unsignedApp", "installFailed", "cancelled"};
}

/// How a step of the pass throws its failure.
using UpdateError = CodedError<UpdateFailure>;

[[noreturn]] inline void fail(UpdateFailure failure) { throw UpdateError(failure); }

/// The informative text of the failure alert; empty for `cancelled`, which shows none.
std::string_view informativeText(UpdateFailure failure);

/// The limit of every single request: to connect, and between two arriving bytes.
inline constexpr double requestTimeout = 60.0;

/// Fetches and decodes the published release manifest.
class UpdateClient {
 public:
  /// Where the manifest comes from and how long it may take; tests construct others.
  struct Configuration {
    std::string manifestURL{DefaultSettings::updateManifestURL};
    double resourceTimeout = DefaultSettings::updateManifestTimeout;
    double requestTimeout = updater::requestTimeout;
    /// Certificates trusted in place of the system's; only tests set it.
    std::optional<std::filesystem::path> certificateAuthorityFile;
  };

  /// `version` is the updater's version text as its bundle gives it.
  explicit UpdateClient(std::string_view version);
  UpdateClient(std::string_view version, platform::LogSink& log, Configuration configuration);

  /// "Yorune/" + version + " (macOS)", the version without CR, LF or NUL, so it can never end
  /// the header line.
  std::string userAgent;
  platform::Logger logger;

  /// Fetches the manifest on a thread of its own while the main queue runs; call on the main
  /// thread. Throws `UpdateError`: `unreadable` for an address that is no URL, an answer other
  /// than status 200 (its body unread) or bytes that do not decode; `tooLarge` as soon as the
  /// body passes 262,144 bytes; `network` for a transport error, which is logged.
  UpdateManifest manifest() const;

  const Configuration& configuration() const { return configuration_; }

 private:
  Configuration configuration_;
};

/// Downloads one installer package into place, within a size limit, with progress reports and
/// a cancel that always wins.
class PackageDownload {
 public:
  /// `progress` receives the fraction 0 to 1 on the transfer's thread, and only when the server
  /// announced a length.
  PackageDownload(std::filesystem::path destination, std::int64_t maximumBytes,
                  std::function<void(double)> progress);
  PackageDownload(const PackageDownload&) = delete;
  PackageDownload& operator=(const PackageDownload&) = delete;

  const std::filesystem::path destination;
  const std::int64_t maximumBytes;
  const std::function<void(double)> progress;

  /// Runs the transfer on the calling thread (never the main one) and returns once the package
  /// lies at `destination`. Throws `UpdateError`: the first failure recorded (`noPackage` for a
  /// status other than 200, `tooLarge` for an announced, written or stored size above the
  /// limit, `network` when the file cannot be written or moved into place), `cancelled` after
  /// `cancel`, else `network` for a transport error. The body goes to a file created only for
  /// it beside `destination`; whatever lay at `destination` is replaced.
  void run(const platform::Network::Request& request,
           const platform::Network::SessionConfiguration& configuration);

  /// The user's cancel, from any thread: records `cancelled` over any failure recorded before
  /// and stops the transfer, also one that has not started yet.
  void cancel();

 private:
  // The running transfer; its callbacks read the flag, so a cancel also stops a stalled one.
  struct Task {
    std::atomic<bool> cancelled = false;
    void cancel() { cancelled = true; }
  };

  struct State {
    std::optional<std::promise<void>> continuation;
    std::shared_ptr<Task> task;
    std::optional<UpdateFailure> failure;
  };

  // Records `failure` unless one is recorded already.
  void record(UpdateFailure failure);
  void finish(const std::filesystem::path& temporary, int file, std::int64_t written);

  platform::Locked<State> state_;
};

}  // namespace yorune::updater
