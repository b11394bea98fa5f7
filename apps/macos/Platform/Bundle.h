#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace yorune::platform {

/// A bundle folder and the string entries of its "Contents/Info.plist" (XML or binary), read
/// once when the bundle is opened.
class Bundle {
 public:
  /// The running program's bundle; see `mainBundleURL(forExecutable:)`. When the executable
  /// cannot be found its URL is empty and it has no entries.
  static const Bundle& main();

  /// The bundle folder of a program at `executable`: the folder above "Contents" when the
  /// executable lies in "Contents/MacOS", else the executable's own folder.
  static std::filesystem::path mainBundleURL(const std::filesystem::path& executable);

  /// The bundle at `url` (made absolute); none when no folder is there. A folder without a
  /// readable Info.plist is a bundle without entries.
  static std::optional<Bundle> at(const std::filesystem::path& url);

  const std::filesystem::path& bundleURL() const { return url_; }

  /// The "CFBundleIdentifier" entry; none when it is missing or not a string.
  std::optional<std::string> bundleIdentifier() const;

  /// The Info.plist entry `key` when it is a string; none otherwise.
  std::optional<std::string> string(std::string_view forInfoDictionaryKey) const;

  bool operator==(const Bundle&) const = default;

  friend std::ostream& operator<<(std::ostream& stream, const Bundle& bundle);

 private:
  Bundle(std::filesystem::path url, std::map<std::string, std::string, std::less<>> entries)
      : url_(std::move(url)), entries_(std::move(entries)) {}

  static Bundle load(std::filesystem::path url);

  std::filesystem::path url_;
  std::map<std::string, std::string, std::less<>> entries_;
};

/// Prints the entry count only; the folder and the entries may name the user.
std::ostream& operator<<(std::ostream& stream, const Bundle& bundle);

}  // namespace yorune::platform
