#pragma once

#include <filesystem>
#include <optional>
#include <system_error>

namespace yorune::platform::FileManager {

/// The user's temporary directory as `std::filesystem::temp_directory_path` finds it; none
/// when it finds none.
std::optional<std::filesystem::path> temporaryDirectory();

/// Creates the missing parents of `path`, then `path` itself as a new directory only its owner
/// can enter (mode 0700 whatever the umask). Anything already at `path`, a link included, is an
/// error (`std::errc::file_exists`) and is left alone.
std::error_code createPrivateDirectory(const std::filesystem::path& path);

/// Removes `path` and, for a directory, everything inside it. Links are removed, never
/// followed; errors are ignored and whatever can be removed is.
void removeItem(const std::filesystem::path& path);

}  // namespace yorune::platform::FileManager
