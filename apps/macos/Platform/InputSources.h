#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace yorune::platform {

/// A status number of the input-source calls; `noErr` is success.
using OSStatus = std::int32_t;

inline constexpr OSStatus noErr = 0;
/// Writing or reading the registry failed.
inline constexpr OSStatus ioErr = -36;
/// The bundle is missing, has no identifier, or its identifier or path holds a control
/// character or is not UTF-8.
inline constexpr OSStatus paramErr = -50;

/// An installed input source: the bundle that provides it and whether the user has it enabled.
struct InputSource {
  std::string bundleIdentifier;
  std::filesystem::path bundleURL;
  bool isEnabled = false;

  bool operator==(const InputSource&) const = default;
};

/// Prints no identifier and no path.
std::ostream& operator<<(std::ostream& stream, const InputSource& source);

/// Which sources a list asks for; an absent property matches every source.
struct InputSourceProperties {
  std::optional<std::string> bundleID;

  bool operator==(const InputSourceProperties&) const = default;
};

/// The text input sources the system offers for selection.
class InputSourceRegistry {
 public:
  virtual ~InputSourceRegistry() = default;

  /// The sources matching `properties`, in registration order; disabled ones only with
  /// `includeAllInstalled`. None when the registry cannot be read.
  virtual std::optional<std::vector<InputSource>> createInputSourceList(
      const InputSourceProperties& properties, bool includeAllInstalled) = 0;

  /// Registers the bundle at `bundleURL` under the identifier in its Info.plist; a bundle
  /// already registered under that identifier gets the new location and keeps its enabled
  /// state, a new one starts disabled. `noErr` on success.
  virtual OSStatus registerInputSource(const std::filesystem::path& bundleURL) = 0;
};

/// A registry held in memory, starting from `sources`.
class MemoryInputSourceRegistry : public InputSourceRegistry {
 public:
  explicit MemoryInputSourceRegistry(std::vector<InputSource> sources = {})
      : sources_(std::move(sources)) {}

  std::optional<std::vector<InputSource>> createInputSourceList(
      const InputSourceProperties& properties, bool includeAllInstalled) override;
  OSStatus registerInputSource(const std::filesystem::path& bundleURL) override;

  const std::vector<InputSource>& sources() const { return sources_; }

 private:
  std::vector<InputSource> sources_;
};

/// A registry kept in one XML property-list file: an array of dictionaries with the keys
/// "bundleIdentifier", "bundleURL" (text) and "isEnabled" (Boolean). A missing file is an empty
/// registry; a file that cannot be read whole is never overwritten. Each change replaces the
/// file atomically (a temporary file in the same folder, flushed to disk, then renamed).
class FileInputSourceRegistry : public InputSourceRegistry {
 public:
  /// An empty `file` is a registry that cannot be read or written.
  explicit FileInputSourceRegistry(std::filesystem::path file) : file_(std::move(file)) {}

  /// "yorune/input-sources.plist" in the user's data folder: `$XDG_DATA_HOME` when it is an
  /// absolute path, else "~/.local/share"; none without a home folder.
  static std::optional<std::filesystem::path> userRegistryFile();

  std::optional<std::vector<InputSource>> createInputSourceList(
      const InputSourceProperties& properties, bool includeAllInstalled) override;
  OSStatus registerInputSource(const std::filesystem::path& bundleURL) override;

 private:
  std::optional<std::vector<InputSource>> read() const;
  OSStatus write(const std::vector<InputSource>& sources) const;

  std::filesystem::path file_;
};

/// The running user's registry, the file registry at `FileInputSourceRegistry::userRegistryFile()`.
InputSourceRegistry& systemInputSources();

}  // namespace yorune::platform
