#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "YoruneDomain/Settings/DefaultSettings.h"

#include "Platform/Logger.h"

namespace yorune::updater {

/// Where the running program's signing team comes from.
class CodeSignature {
 public:
  virtual ~CodeSignature() = default;
  /// The team identifier of the program's signature; none for an unsigned program.
  virtual std::optional<std::string> teamIdentifier() const = 0;
};

/// The team fixed when the program was built (the build's `YORUNE_TEAM_IDENTIFIER`); an empty
/// one is none.
const CodeSignature& buildCodeSignature();

/// Proves a downloaded package is the one the manifest names, accepted by the system's
/// assessment, and signed by the updater's own team.
class PackageVerifier {
 public:
  /// The assessment tool and its limit; only tests construct others.
  struct Tools {
    std::filesystem::path spctl = "/usr/sbin/spctl";
    double timeout = DefaultSettings::updateVerificationTimeout;
  };

  explicit PackageVerifier(platform::Logger logger);
  PackageVerifier(platform::Logger logger, const CodeSignature& signature, Tools tools);

  platform::Logger logger;

  /// The team identifier of the running program's signature; none when it has none.
  std::optional<std::string> ownTeamIdentifier() const;

  /// Throws `UpdateError`: `digestMismatch` when the file cannot be read or its SHA-256 differs
  /// from `sha256` (the assessment then never runs); `signature` when the assessment cannot be
  /// started (silently), fails, runs out of time or does not name `team` (logged). Main thread.
  void verify(const std::filesystem::path& package, std::string_view sha256,
              std::string_view team) const;

  /// True when some line of the output is "source=Notarized Developer ID" and some line begins
  /// with "origin=Developer ID Installer: " and ends with "(" + team + ")"; lines are split at
  /// every newline and trimmed of spaces and tabs.
  static bool isTrusted(std::string_view spctlOutput, std::string_view team);

  /// The SHA-256 of the file as 64 lowercase hexadecimal digits, read on a thread of its own;
  /// a link is not followed. Throws `digestMismatch` when the file cannot be read.
  static std::string digest(const std::filesystem::path& file);

 private:
  const CodeSignature* signature_;
  Tools tools_;
};

/// Installs a verified package with the system installer, which asks for an administrator's
/// password.
class PackageInstaller {
 public:
  struct Tools {
    std::filesystem::path osascript = "/usr/bin/osascript";
    double timeout = DefaultSettings::updateInstallTimeout;
  };

  explicit PackageInstaller(platform::Logger logger);
  PackageInstaller(platform::Logger logger, Tools tools);

  platform::Logger logger;

  /// The seven arguments of the script runner; the package path only as the last, so it
  /// reaches the shell only through the script's own quoting.
  static std::array<std::string, 7> arguments(const std::filesystem::path& package);

  /// Throws `UpdateError`: `cancelled` when the password request was dismissed ("(-128)" in the
  /// output), `installFailed` when the runner cannot start (silently), fails or runs out of time
  /// (logged at the error level). Main thread.
  void install(const std::filesystem::path& package) const;

 private:
  Tools tools_;
};

}  // namespace yorune::updater
