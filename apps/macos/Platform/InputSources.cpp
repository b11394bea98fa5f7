/*
 * Keeps a list of input sources, each an identifier with a bundle location and an enabled flag,
 * either in memory or in a property list file. Registering reads the bundle, checks its identifier
 * and path, and then adds the source or moves the one already known under that identifier. The
 * file registry holds no list between calls: it reads the file each time and, when something
 * changed, replaces it as a whole through a temporary file. Entries read back must pass the same
 * check as new ones, and a file with a bad entry is refused rather than partly used.
 */
#include "Platform/InputSources.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <variant>

#include <fcntl.h>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

#include "YoruneDomain/Support/UTF8.h"

#include "Platform/Bundle.h"
#include "Platform/PropertyList.h"

namespace yorune::platform {

namespace {

// These keys are the file format, shared by `decodeSource` and `write`; renaming one makes files
// already written unreadable.
constexpr const char* identifierKey = "bundleIdentifier";
constexpr const char* urlKey = "bundleURL";
constexpr const char* enabledKey = "isEnabled";

// True for well-formed UTF-8 without control characters (U+0000 to U+001F, U+007F to U+009F).
// A control character in an identifier or a path could forge lines wherever either is shown,
// and a property list cannot carry most of them or malformed UTF-8 and still read back.
bool isCleanText(std::string_view text) {
  for (std::size_t index = 0; index < text.size();) {
    char32_t scalar = 0;
    const std::size_t length = utf8::decode(text, index, scalar);
    // A length of zero has to end the loop also because the index would never advance.
    if (length == 0 || scalar < 0x20 || (scalar >= 0x7F && scalar <= 0x9F)) return false;
    index += length;
  }
  return true;
}

// Applied both before a source is stored and after it is read back, so the two sides must stay in
// step: an entry accepted here but refused later would make the whole file unreadable.
bool isValid(const InputSource& source) {
  return !source.bundleIdentifier.empty() && isCleanText(source.bundleIdentifier) &&
         source.bundleURL.is_absolute() && isCleanText(source.bundleURL.native());
}

// The source a bundle provides, or the status that refuses it.
std::variant<InputSource, OSStatus> sourceOfBundle(const std::filesystem::path& bundleURL) {
  if (bundleURL.empty() || !isCleanText(bundleURL.native())) return paramErr;
  const auto bundle = Bundle::at(bundleURL);
  if (!bundle) return paramErr;
  auto identifier = bundle->bundleIdentifier();
  if (!identifier) return paramErr;
  // The location is the bundle's own absolute, normalised path rather than the argument. A new
  // source starts disabled, so listings leave it out unless they include all installed ones.
  InputSource source{std::move(*identifier), bundle->bundleURL(), false};
  if (!isValid(source)) return paramErr;
  return source;
}

// Adds `source`, or moves the registered source of the same identifier to its location.
// Returns false when nothing changed.
bool upsert(std::vector<InputSource>& sources, InputSource source) {
  const auto existing =
      std::find_if(sources.begin(), sources.end(), [&source](const InputSource& registered) {
        return registered.bundleIdentifier == source.bundleIdentifier;
      });
  if (existing == sources.end()) {
    sources.push_back(std::move(source));
    return true;
  }
  // Reporting no change lets the file registry skip rewriting the file.
  if (existing->bundleURL == source.bundleURL) return false;
  // Only the location moves; the entry keeps its place and its enabled flag. Registering
  // "/a/X.app" and then "/b/X.app" with one identifier leaves a single entry at "/b/X.app".
  existing->bundleURL = std::move(source.bundleURL);
  return true;
}

std::vector<InputSource> matching(const std::vector<InputSource>& sources,
                                  const InputSourceProperties& properties,
                                  bool includeAllInstalled) {
  std::vector<InputSource> result;
  for (const auto& source : sources) {
    // An unset identifier in the properties matches every source.
    if (properties.bundleID && source.bundleIdentifier != *properties.bundleID) continue;
    if (!includeAllInstalled && !source.isEnabled) continue;
    result.push_back(source);
  }
  return result;
}

std::optional<InputSource> decodeSource(plist_t node) {
  if (node == nullptr || plist_get_node_type(node) != PLIST_DICT) return std::nullopt;
  auto identifier = PropertyList::string(plist_dict_get_item(node, identifierKey));
  auto url = PropertyList::string(plist_dict_get_item(node, urlKey));
  const plist_t enabled = plist_dict_get_item(node, enabledKey);
  if (!identifier || !url || enabled == nullptr || plist_get_node_type(enabled) != PLIST_BOOLEAN) {
    return std::nullopt;
  }
  std::uint8_t isEnabled = 0;
  plist_get_bool_val(enabled, &isEnabled);
  InputSource source{std::move(*identifier), std::filesystem::path(std::move(*url)),
                     isEnabled != 0};
  if (!isValid(source)) return std::nullopt;
  return source;
}

bool writeAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    // May take fewer bytes than asked: if 60 of 100 are written, the next pass sends the remaining
    // 40.
    const ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

std::optional<std::filesystem::path> absolutePath(const char* text) {
  if (text == nullptr || *text == '\0') return std::nullopt;
  std::filesystem::path path(text);
  // A relative value counts as unset, since it would make the file's place depend on the working
  // directory.
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

std::optional<std::filesystem::path> homeFolder() {
  if (auto home = absolutePath(std::getenv("HOME"))) return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // The system may report -1 for no fixed limit; 16384 bytes are used then.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry is not an error for this call: it returns 0 and leaves `found` null,
  // so both have to be checked.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr) {
    return std::nullopt;
  }
  // The text lies inside `buffer`, which ends with this function; the returned path holds its own
  // copy.
  return absolutePath(found->pw_dir);
}

}  // namespace

std::ostream& operator<<(std::ostream& stream, const InputSource& source) {
  // Prints the identifier's length instead of its text and leaves the path out, so neither shows
  // up in a log.
  return stream << "InputSource(identifierLength: " << source.bundleIdentifier.size()
                << ", isEnabled: " << (source.isEnabled ? "true" : "false") << ")";
}

std::optional<std::vector<InputSource>> MemoryInputSourceRegistry::createInputSourceList(
    const InputSourceProperties& properties, bool includeAllInstalled) {
  return matching(sources_, properties, includeAllInstalled);
}

OSStatus MemoryInputSourceRegistry::registerInputSource(const std::filesystem::path& bundleURL) {
  auto source = sourceOfBundle(bundleURL);
  if (const auto* status = std::get_if<OSStatus>(&source)) return *status;
  // The result is ignored because registering an unchanged source also counts as success.
  upsert(sources_, std::get<InputSource>(std::move(source)));
  return noErr;
}

std::optional<std::filesystem::path> FileInputSourceRegistry::userRegistryFile() {
  auto data = absolutePath(std::getenv("XDG_DATA_HOME"));
  if (!data) {
    const auto home = homeFolder();
    if (!home) return std::nullopt;
    data = *home / ".local" / "share";
  }
  return *data / "yorune" / "input-sources.plist";
}

std::optional<std::vector<InputSource>> FileInputSourceRegistry::createInputSourceList(
    const InputSourceProperties& properties, bool includeAllInstalled) {
  // Read afresh on each call, so changes another process made to the file are seen.
  const auto sources = read();
  if (!sources) return std::nullopt;
  return matching(*sources, properties, includeAllInstalled);
}

OSStatus FileInputSourceRegistry::registerInputSource(const std::filesystem::path& bundleURL) {
  auto source = sourceOfBundle(bundleURL);
  if (const auto* status = std::get_if<OSStatus>(&source)) return *status;
  auto sources = read();
  // Stops before any writing, so a file that can't be read is left as it is and not replaced by a
  // list holding just the new source.
  if (!sources) return ioErr;
  if (!upsert(*sources, std::get<InputSource>(std::move(source)))) return noErr;
  return write(*sources);
}

std::optional<std::vector<InputSource>> FileInputSourceRegistry::read() const {
  if (file_.empty()) return std::nullopt;
  const auto contents = PropertyList::readFile(file_);
  switch (contents.outcome) {
    case PropertyList::FileContents::Outcome::missing:
      // No file yet means an empty registry, which lets the first registration create it.
      return std::vector<InputSource>{};
    case PropertyList::FileContents::Outcome::failed:
      return std::nullopt;
    case PropertyList::FileContents::Outcome::read:
      break;
  }
  const auto root = PropertyList::parse(contents.bytes);
  if (!root || plist_get_node_type(root.get()) != PLIST_ARRAY) return std::nullopt;
  std::vector<InputSource> sources;
  const std::uint32_t count = plist_array_get_size(root.get());
  for (std::uint32_t index = 0; index < count; ++index) {
    auto source = decodeSource(plist_array_get_item(root.get(), index));
    // One unreadable entry makes the whole file unreadable, so that no rewrite drops it.
    if (!source) return std::nullopt;
    sources.push_back(std::move(*source));
  }
  return sources;
}

OSStatus FileInputSourceRegistry::write(const std::vector<InputSource>& sources) const {
  if (file_.empty()) return ioErr;
  PropertyList::Node root(plist_new_array());
  for (const auto& source : sources) {
    plist_t entry = plist_new_dict();
    plist_dict_set_item(entry, identifierKey, plist_new_string(source.bundleIdentifier.c_str()));
    plist_dict_set_item(entry, urlKey, plist_new_string(source.bundleURL.c_str()));
    plist_dict_set_item(entry, enabledKey, plist_new_bool(source.isEnabled ? 1 : 0));
    // Setting and appending hand nodes over to their container, so the root ends up owning the
    // whole tree and the entry must not be freed here.
    plist_array_append_item(root.get(), entry);
  }
  const std::string bytes = PropertyList::xml(root.get());

  const std::filesystem::path folder =
      file_.has_parent_path() ? file_.parent_path() : std::filesystem::path(".");
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return ioErr;
  std::string name = ".";
  name += file_.filename().native();
  name += ".XXXXXX";
  // The temporary file lies in the target's own folder because a rename replaces a file in one
  // step only within a file system; readers then see either the old list or the new one. The call
  // below fills in the six X's in place, so the string must be writable and end with them.
  std::string temporary = (folder / name).native();
  const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor < 0) return ioErr;
  // The data is flushed before the rename, so that after a crash the final name doesn't stand for
  // a file whose contents never reached the disk.
  const bool written = writeAll(descriptor, bytes) && ::fsync(descriptor) == 0;
  // Closed even when writing failed; either failure then keeps the rename from being tried, and
  // the old file stays.
  const bool closed = ::close(descriptor) == 0;
  if (!written || !closed || ::rename(temporary.c_str(), file_.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return ioErr;
  }
  // The rename itself reaches the disk only with the folder.
  const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // By now the new file is in place, so failing to open or flush the folder does not turn the
  // result into an error.
  if (folderDescriptor >= 0) {
    ::fsync(folderDescriptor);
    ::close(folderDescriptor);
  }
  return noErr;
}

InputSourceRegistry& systemInputSources() {
  // When no location is found the path is empty, which makes `read` return none and `write` return
  // `ioErr`, so calls fail instead of using some other place.
  static FileInputSourceRegistry registry(
      FileInputSourceRegistry::userRegistryFile().value_or(std::filesystem::path()));
  return registry;
}

}  // namespace yorune::platform
