/*
 * Finds a bundle folder and reads its property list into a map of string entries, from which later
 * lookups answer without touching the disk. The running program's folder is derived from its
 * executable path, another bundle's from the caller's path, and both go through the same load. A
 * list that is unreadable or not a dictionary leaves the map empty instead of failing.
 */
#include "Platform/Bundle.h"

#include <cstdlib>
#include <system_error>
#include <utility>

#include "Platform/PropertyList.h"

namespace yorune::platform {

namespace {

// A path ending in a slash has an empty filename, so "/a/B.app/" becomes "/a/B.app"; the root has
// no relative part and ends the loop unchanged.
std::filesystem::path withoutTrailingSeparator(std::filesystem::path path) {
  while (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
  return path;
}

std::map<std::string, std::string, std::less<>> stringEntries(plist_t dictionary) {
  std::map<std::string, std::string, std::less<>> entries;
  if (dictionary == nullptr || plist_get_node_type(dictionary) != PLIST_DICT) return entries;
  plist_dict_iter iterator = nullptr;
  plist_dict_new_iter(dictionary, &iterator);
  while (iterator != nullptr) {
    char* key = nullptr;
    plist_t value = nullptr;
    plist_dict_next_item(dictionary, iterator, &key, &value);
    // The iterator itself stays non-null to the end; a null key is what marks the last entry as
    // passed.
    if (key == nullptr) break;
    if (auto text = PropertyList::string(value)) entries.emplace(key, std::move(*text));
    // The key is a copy the caller has to free, while the value still belongs to the dictionary.
    std::free(key);
  }
  std::free(iterator);
  return entries;
}

}  // namespace

const Bundle& Bundle::main() {
  static const Bundle bundle = [] {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || executable.empty()) return Bundle({}, {});
    return load(mainBundleURL(executable));
  }();
  return bundle;
}

std::filesystem::path Bundle::mainBundleURL(const std::filesystem::path& executable) {
  const std::filesystem::path folder = executable.parent_path();
  // "/x/Y.app/Contents/MacOS/y" gives "/x/Y.app", while "/usr/bin/y" gives "/usr/bin".
  if (folder.filename() == "MacOS" && folder.parent_path().filename() == "Contents") {
    return folder.parent_path().parent_path();
  }
  return folder;
}

std::optional<Bundle> Bundle::at(const std::filesystem::path& url) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(url, error);
  if (error || !std::filesystem::is_directory(absolute, error)) return std::nullopt;
  return load(withoutTrailingSeparator(absolute.lexically_normal()));
}

Bundle Bundle::load(std::filesystem::path url) {
  const auto contents = PropertyList::readFile(url / "Contents" / "Info.plist");
  std::map<std::string, std::string, std::less<>> entries;
  if (contents.outcome == PropertyList::FileContents::Outcome::read) {
    entries = stringEntries(PropertyList::parse(contents.bytes).get());
  }
  return Bundle(std::move(url), std::move(entries));
}

std::optional<std::string> Bundle::bundleIdentifier() const { return string("CFBundleIdentifier"); }

std::optional<std::string> Bundle::string(std::string_view forInfoDictionaryKey) const {
  const auto entry = entries_.find(forInfoDictionaryKey);
  if (entry == entries_.end()) return std::nullopt;
  return entry->second;
}

std::ostream& operator<<(std::ostream& stream, const Bundle& bundle) {
  return stream << "Bundle(entryCount: " << bundle.entries_.size() << ")";
}

}  // namespace yorune::platform
