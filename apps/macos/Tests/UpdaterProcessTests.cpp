// Runs the built updater itself, copied into a bundle folder as it is shipped.

#include <filesystem>

#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "TestFolders.h"

namespace yorune::updater {
namespace {

using platform::testing::TemporaryFolder;

std::filesystem::path installUpdater(const std::filesystem::path& bundle) {
  const auto macOS = bundle / "Contents" / "MacOS";
  std::filesystem::create_directories(macOS);
  const auto program = macOS / "YoruneUpdater";
  std::filesystem::copy_file(YORUNE_UPDATER_PROGRAM, program);
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  return program;
}

TEST(UpdaterProcessTests, QuitsCleanlyWithAndWithoutInfoPlist) {
  TemporaryFolder folder;
  const auto bare = installUpdater(folder.path() / "Bare" / "YoruneUpdater.app");
  const auto named = installUpdater(folder.path() / "Named" / "YoruneUpdater.app");
  platform::testing::writeInfoPlist(folder.path() / "Named" / "YoruneUpdater.app",
                                    {{"CFBundleIdentifier", "org.example.updater"}});
  for (const auto& program : {bare, named}) {
    SCOPED_TRACE(program.string());
    const auto outcome = platform::testing::runProgram(program);
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.standardOutput, "");
  }
}

}  // namespace
}  // namespace yorune::updater
