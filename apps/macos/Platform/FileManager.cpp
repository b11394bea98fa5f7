#include "Platform/FileManager.h"

#include <cerrno>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace yorune::platform {

namespace {

constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Empties the directory open as `directory` (which this takes over), working only through
// descriptors, so no link met on the way is ever followed.
void removeContents(int directory) {
  DIR* stream = ::fdopendir(directory);
  if (stream == nullptr) {
    ::close(directory);
    return;
  }
  // Names first: a directory changed while it is read may hide entries from the reader.
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(stream)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  for (const std::string& name : names) {
    if (::unlinkat(directory, name.c_str(), 0) == 0) continue;
    const int child = ::openat(directory, name.c_str(), kDirectoryFlags);
    if (child < 0) continue;
    removeContents(child);
    ::unlinkat(directory, name.c_str(), AT_REMOVEDIR);
  }
  ::closedir(stream);
}

}  // namespace

std::optional<std::filesystem::path> FileManager::temporaryDirectory() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::temp_directory_path(error);
  if (error || path.empty()) return std::nullopt;
  return path;
}

std::error_code FileManager::createPrivateDirectory(const std::filesystem::path& path) {
  std::error_code error;
  if (path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) return error;
  }
  if (::mkdir(path.c_str(), 0700) != 0) return {errno, std::generic_category()};
  // The umask may have taken bits away (or a default ACL added some); open what was just made,
  // refusing a link put in its place, and set the mode on that.
  const int directory = ::open(path.c_str(), kDirectoryFlags);
  if (directory < 0) return {errno, std::generic_category()};
  const int changed = ::fchmod(directory, 0700);
  const int changeError = errno;
  ::close(directory);
  if (changed != 0) return {changeError, std::generic_category()};
  return {};
}

void FileManager::removeItem(const std::filesystem::path& path) {
  if (::unlink(path.c_str()) == 0) return;
  const int directory = ::open(path.c_str(), kDirectoryFlags);
  if (directory < 0) return;
  removeContents(directory);
  ::rmdir(path.c_str());
}

}  // namespace yorune::platform
