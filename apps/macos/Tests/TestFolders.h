/*
 * TemporaryFolder ties a directory to the lifetime of an object, and writeFile and readFile move
 * raw bytes in and out of it. writeInfoPlist builds a property list with libplist, in XML or
 * binary form, and stores it through writeFile. Failures to create a folder throw, while failures
 * to write a file are recorded as test failures.
 */
#pragma once

// Temporary folders and bundle files for the platform and helper tests.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <plist/plist.h>
#include <stdlib.h>

#include <gtest/gtest.h>

namespace yorune::platform::testing {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, which then
    // holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "yorune-tests-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TemporaryFolder() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  // A copy would remove the folder while the other object still used it.
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Creates missing parent folders and replaces old content. ASSERT_TRUE needs a void function and
// leaves only this one; the calling test goes on.
inline void writeFile(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(stream.good()) << "could not write a test file";
}

// A file that cannot be opened reads as an empty string.
inline std::string readFile(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

enum class PlistFormat { xml, binary };

/// Writes `bundle`/Contents/Info.plist with the given string entries and one integer entry,
/// "CFBundleVersionNumber", that no string lookup should return.
inline void writeInfoPlist(const std::filesystem::path& bundle,
                           const std::vector<std::pair<std::string, std::string>>& strings,
                           PlistFormat format = PlistFormat::xml) {
  plist_t dictionary = plist_new_dict();
  for (const auto& [key, value] : strings) {
    // The dictionary takes ownership of each value, so the one plist_free below releases them all.
    plist_dict_set_item(dictionary, key.c_str(), plist_new_string(value.c_str()));
  }
  plist_dict_set_item(dictionary, "CFBundleVersionNumber", plist_new_uint(7));
  char* bytes = nullptr;
  std::uint32_t length = 0;
  if (format == PlistFormat::xml) {
    plist_to_xml(dictionary, &bytes, &length);
  } else {
    plist_to_bin(dictionary, &bytes, &length);
  }
  plist_free(dictionary);
  // The length is passed because a binary list can contain zero bytes; the copy is made before the
  // buffer is freed.
  const std::string contents(bytes, length);
  std::free(bytes);
  writeFile(bundle / "Contents" / "Info.plist", contents);
}

}  // namespace yorune::platform::testing
