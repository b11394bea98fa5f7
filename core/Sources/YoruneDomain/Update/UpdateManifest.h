#pragma once

// The model of a published release: its version number, the manifest the maker publishes, the
// package one platform downloads and the release notes shown before an update.

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Support/DecodingError.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

/// A release number: major, minor and patch, ordered in that order.
struct ReleaseVersion {
  std::int64_t major = 0;
  std::int64_t minor = 0;
  std::int64_t patch = 0;

  /// Three dot-separated decimal numbers of 1 to 9 ASCII digits each (leading zeros allowed);
  /// none for anything else: no "v", no spaces, no suffix, no other digits.
  static std::optional<ReleaseVersion> from(std::string_view text);

  /// The three numbers in decimal without leading zeros, joined by ".": "1.2.3".
  std::string description() const;

  bool operator==(const ReleaseVersion&) const = default;
  /// Lexicographic: major, then minor, then patch.
  auto operator<=>(const ReleaseVersion&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const ReleaseVersion& version);

/// The key of the manifest's per-platform maps.
enum class UpdatePlatform { macos, windows };

constexpr std::array<std::string_view, 2> caseNames(UpdatePlatform) { return {"macos", "windows"}; }

/// The package one platform downloads.
struct UpdatePackage {
  /// The download base address followed by the manifest's relative path.
  std::string url;
  /// The last segment of the relative path, used as the local file name.
  std::string fileName;
  /// The expected SHA-256 digest as 64 lowercase hexadecimal digits.
  std::string sha256;

  bool operator==(const UpdatePackage&) const = default;
};

/// One entry of the release history.
struct ReleaseNote {
  ReleaseVersion version;
  /// Shown unchanged; no date format is imposed.
  std::string date;
  /// Shown unchanged.
  std::string notes;

  bool operator==(const ReleaseNote&) const = default;
};

/// Prints the version and the lengths only.
std::ostream& operator<<(std::ostream& stream, const ReleaseNote& note);

/// Why a manifest could not be decoded.
enum class UpdateManifestError { tooLarge, unreadable };

constexpr std::array<std::string_view, 2> caseNames(UpdateManifestError) {
  return {"tooLarge", "unreadable"};
}

/// A decoded release manifest. The memberwise form checks nothing and sorts nothing.
struct UpdateManifest {
  using Map = std::map<std::string, std::string, text::CanonicalLess>;

  /// The newest published release.
  ReleaseVersion version;
  /// Per platform name: the package path relative to the download base address.
  Map files;
  /// Per platform name: the package's SHA-256 digest in hexadecimal.
  Map sha256;
  /// The release history; newest first after decoding.
  std::vector<ReleaseNote> releases;

  /// Decodes the manifest's JSON bytes. Throws `CodedError<UpdateManifestError>`: `tooLarge`
  /// above 262,144 bytes (checked before parsing), `unreadable` for anything that is not JSON,
  /// a missing required key, a value of another type (also inside a release entry) or a
  /// top-level "version" that is not a version. A release entry whose version does not parse is
  /// dropped; the notes are sorted newest first, equal versions keeping their order in the file.
  static UpdateManifest decode(std::string_view data);

  /// The package for `platform` below `baseURL`; none when the path or digest is missing or
  /// malformed, when the base address does not begin with "https://" and end with "/", or when
  /// the joined address is no URL. The digest comes back lowercased.
  std::optional<UpdatePackage> package(UpdatePlatform platform, std::string_view baseURL) const;

  /// The releases newer than `installed` and not newer than `version`, in the order of
  /// `releases`.
  std::vector<ReleaseNote> notes(const ReleaseVersion& newerThan) const;

  bool operator==(const UpdateManifest&) const = default;

 private:
  // "v" + a version, "/", and a file name of ASCII letters, digits, ".", "_" and "-" that
  // begins with a letter or digit.
  static bool isVersionedPath(std::string_view path);
};

/// Prints the version and the counts only.
std::ostream& operator<<(std::ostream& stream, const UpdateManifest& manifest);

}  // namespace yorune

template <>
struct std::hash<yorune::ReleaseVersion> {
  std::size_t operator()(const yorune::ReleaseVersion& version) const noexcept;
};
