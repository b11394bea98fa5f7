/*
 * Checks the file operations that handle private working folders, and the text form of random
 * identifiers. Each file test builds its own tree in a temporary folder, calls FileManager, and
 * then inspects what is left on disk without following links. Two tests change state shared by the
 * whole process, the umask and TMPDIR, and put it back themselves.
 */
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Platform/FileManager.h"
#include "Platform/UUID.h"
#include "TestFolders.h"

namespace yorune::platform {
namespace {

using testing::TemporaryFolder;
namespace fs = std::filesystem;

// lstat reports on a link itself and not on its target. The mask keeps the set-id and sticky bits
// along with the permissions, so a stray one would fail the comparison.
mode_t modeOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0);
  return status.st_mode & 07777;
}

TEST(FileManagerTests, PrivateDirectoryIsNewAndOwnerOnlyWhateverTheUmask) {
  TemporaryFolder folder;
  const fs::path path = folder.path() / "a" / "b" / "work";
  // With a mask of 0 nothing is filtered out, so group and others are kept out only by the mode
  // the function itself sets. The old mask returns before the assertions, which may leave the test
  // early.
  const mode_t previous = ::umask(0);
  const auto error = FileManager::createPrivateDirectory(path);
  ::umask(previous);
  ASSERT_FALSE(error) << error.message();
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_EQ(modeOf(path), 0700u);

  // A mask of 0777 strips every permission bit from a newly made folder, so 0700 can only come
  // from setting the mode apart from the mask. The variable receives the mask that was in force
  // before.
  const mode_t restrictive = ::umask(0777);
  const auto second = FileManager::createPrivateDirectory(folder.path() / "other");
  ::umask(restrictive);
  ASSERT_FALSE(second) << second.message();
  EXPECT_EQ(modeOf(folder.path() / "other"), 0700u);
}

TEST(FileManagerTests, PrivateDirectoryRefusesAnythingAlreadyThere) {
  TemporaryFolder folder;
  const fs::path target = folder.path() / "target";
  fs::create_directory(target);
  fs::permissions(target, fs::perms(0755));
  testing::writeFile(folder.path() / "file", "x");
  fs::create_directory(folder.path() / "directory");
  // Both links must count as something already there. Following them would change the mode of
  // "target" or create "nowhere", which the last two checks rule out.
  fs::create_directory_symlink(target, folder.path() / "link");
  fs::create_symlink(folder.path() / "nowhere", folder.path() / "dangling");
  for (const char* name : {"file", "directory", "link", "dangling"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FileManager::createPrivateDirectory(folder.path() / name),
              std::make_error_code(std::errc::file_exists));
  }
  EXPECT_EQ(modeOf(target), 0755u);
  EXPECT_FALSE(fs::exists(folder.path() / "nowhere"));
}

TEST(FileManagerTests, RemovalTakesTheTreeButSparesWhatLinksPointAt) {
  TemporaryFolder folder;
  const fs::path outside = folder.path() / "outside";
  testing::writeFile(outside / "keep.txt", "kept");
  const fs::path work = folder.path() / "work";
  testing::writeFile(work / "nested" / "deeper" / "file", "x");
  fs::create_directory_symlink(outside, work / "nested" / "link");
  fs::create_symlink(outside / "keep.txt", work / "fileLink");
  // Without write permission on the folder, an ordinary user cannot unlink the file in it, so
  // removal has to deal with the mode first.
  fs::permissions(work / "nested" / "deeper", fs::perms(0500));
  FileManager::removeItem(work);
  // symlink_status does not follow links, so a leftover dangling link would still be noticed.
  EXPECT_FALSE(fs::exists(fs::symlink_status(work)));
  EXPECT_EQ(testing::readFile(outside / "keep.txt"), "kept");

  fs::create_directory_symlink(outside, folder.path() / "topLink");
  FileManager::removeItem(folder.path() / "topLink");
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder.path() / "topLink")));
  EXPECT_EQ(testing::readFile(outside / "keep.txt"), "kept");

  // Removing something that is not there must simply return; the test fails if the call throws.
  FileManager::removeItem(folder.path() / "missing");
}

TEST(FileManagerTests, TemporaryDirectoryFollowsTheEnvironmentAndFailsWithoutOne) {
  TemporaryFolder folder;
  const char* saved = std::getenv("TMPDIR");
  // The value is copied because the pointer from getenv may no longer be valid once setenv changes
  // the variable.
  const std::string previous = saved != nullptr ? saved : "";
  ::setenv("TMPDIR", folder.path().c_str(), 1);
  EXPECT_EQ(FileManager::temporaryDirectory(), folder.path());
  ::setenv("TMPDIR", (folder.path() / "missing").c_str(), 1);
  EXPECT_EQ(FileManager::temporaryDirectory(), std::nullopt);
  if (saved != nullptr) {
    ::setenv("TMPDIR", previous.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
}

TEST(UUIDTests, RandomIdentifiersAreVersionFourInUppercase) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const std::string text = UUID::random().uuidString();
    ASSERT_EQ(text.size(), 36u);
    for (std::size_t j = 0; j < text.size(); ++j) {
      if (j == 8 || j == 13 || j == 18 || j == 23) {
        EXPECT_EQ(text[j], '-');
      } else {
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(text[j])) ||
                    (text[j] >= 'A' && text[j] <= 'F'))
            << text;
      }
    }
    // Position 14 is the first digit of byte 6, the version. Position 19 is the first digit of
    // byte 8, whose top two bits are 10, leaving 8, 9, A or B.
    EXPECT_EQ(text[14], '4');
    EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos);
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 100u);
  // Fixed bytes pin down the digit order and the leading zeros, which random values cannot do.
  EXPECT_EQ((UUID{{0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0x4d, 0xef, 0x80, 0, 0, 0, 0, 0, 0, 0xff}})
                .uuidString(),
            "12345678-9ABC-4DEF-8000-0000000000FF");
}

}  // namespace
}  // namespace yorune::platform
