// Runs the built helper program itself, copied into an input method's bundle, against a
// registry file in a temporary data folder.

#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Platform/InputSources.h"
#include "TestFolders.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace yorune {
namespace {

using platform::InputSource;
using platform::testing::TemporaryFolder;

constexpr const char* inputMethodIdentifier = "com.example.inputmethod.Yorune";

// The status stays -1 when the pipe or the program could not be set up, so a test expecting 0
// fails.
struct Outcome {
  int exitStatus = -1;
  std::string standardOutput;
};

// Runs `program` without arguments, with XDG_DATA_HOME set to `dataHome`.
Outcome runProgram(const std::filesystem::path& program, const std::filesystem::path& dataHome) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    // The inherited entry is dropped so that the child sees a single value. The 14 characters
    // compared include the equals sign, so a longer variable name with the same beginning is kept.
    if (std::strncmp(*entry, "XDG_DATA_HOME=", 14) != 0) environment.emplace_back(*entry);
  }
  environment.push_back("XDG_DATA_HOME=" + dataHome.string());
  std::vector<char*> environmentPointers;
  // Pointers are taken only after the last string is added, since a growing vector moves its
  // strings and would leave earlier pointers dangling.
  for (auto& entry : environment) environmentPointers.push_back(entry.data());
  environmentPointers.push_back(nullptr);

  int output[2];
  // Close-on-exec keeps both pipe ends from surviving in the child under their own numbers. The
  // copy that dup2 puts on standard output does not inherit the flag and stays open.
  if (::pipe2(output, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  std::string path = program.string();
  char* arguments[] = {path.data(), nullptr};
  pid_t child = 0;
  const int spawned =
      ::posix_spawn(&child, path.c_str(), &actions, nullptr, arguments, environmentPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(output[1]);
  Outcome outcome;
  if (spawned != 0) {
    ::close(output[0]);
    ADD_FAILURE() << "could not start the helper: " << std::strerror(spawned);
    return outcome;
  }
  char buffer[4096];
  ssize_t count = 0;
  // read returns 0 only when no write end is left open. That is why the parent closes its own copy
  // first; otherwise this loop would never finish.
  while ((count = ::read(output[0], buffer, sizeof buffer)) != 0) {
    if (count < 0) {
      if (errno == EINTR) continue;
      break;
    }
    outcome.standardOutput.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(output[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Follows the shell's convention for a death by signal: signal 9 gives 137, which cannot be
  // mistaken for the expected 0.
  outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}

struct Installed {
  std::filesystem::path inputMethod;
  std::filesystem::path program;
};

// Builds the nested layout with the real program inside. The folder name is a parameter because a
// test varies it, and the inner Helper.app gets no Info.plist, so the only identifier on the path
// belongs to the input method.
Installed install(const std::filesystem::path& folder, const std::string& inputMethods) {
  const auto inputMethod = folder / inputMethods / "Yorune.app";
  platform::testing::writeInfoPlist(inputMethod, {{"CFBundleIdentifier", inputMethodIdentifier}});
  const auto macOS = inputMethod / "Contents" / "Library" / "Helper.app" / "Contents" / "MacOS";
  std::filesystem::create_directories(macOS);
  const auto program = macOS / "YoruneInputSourceHelper";
  std::filesystem::copy_file(YORUNE_INPUT_SOURCE_HELPER_PROGRAM, program);
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  return {inputMethod, program};
}

// The bytes alone cannot show that a file was rewritten with the same content. Replacing it by
// rename changes the inode, and writing it in place changes the modification time.
struct FileState {
  std::string bytes;
  ino_t inode = 0;
  timespec modified{};
};

FileState fileState(const std::filesystem::path& file) {
  struct stat status {};
  EXPECT_EQ(::stat(file.c_str(), &status), 0);
  return {platform::testing::readFile(file), status.st_ino, status.st_mtim};
}

TEST(InputSourceHelperProcessTests, RegistersTheEnclosingInputMethodOnce) {
  TemporaryFolder folder;
  const auto installed = install(folder.path(), "Input Methods");
  const auto data = folder.path() / "data";
  const auto registryFile = data / "yorune" / "input-sources.plist";

  const auto first = runProgram(installed.program, data);
  EXPECT_EQ(first.exitStatus, 0);
  EXPECT_EQ(first.standardOutput, "");
  // The flag asks for disabled sources as well; a newly registered one is disabled and would
  // otherwise be missing from the list.
  EXPECT_EQ(platform::FileInputSourceRegistry(registryFile).createInputSourceList({}, true),
            std::vector<InputSource>({{inputMethodIdentifier, installed.inputMethod, false}}));

  const auto before = fileState(registryFile);
  const auto second = runProgram(installed.program, data);
  EXPECT_EQ(second.exitStatus, 0);
  EXPECT_EQ(second.standardOutput, "");
  const auto after = fileState(registryFile);
  EXPECT_EQ(after.bytes, before.bytes);
  EXPECT_EQ(after.inode, before.inode);
  EXPECT_EQ(after.modified.tv_sec, before.modified.tv_sec);
  EXPECT_EQ(after.modified.tv_nsec, before.modified.tv_nsec);
}

TEST(InputSourceHelperProcessTests, FolderNamedInAnotherCaseRegistersNothing) {
  TemporaryFolder folder;
  const auto installed = install(folder.path(), "input methods");
  const auto data = folder.path() / "data";
  const auto outcome = runProgram(installed.program, data);
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_EQ(outcome.standardOutput, "");
  // Even the data folder must not appear, so the helper has to decide before it touches the
  // registry's location.
  EXPECT_FALSE(std::filesystem::exists(data));
}

TEST(InputSourceHelperProcessTests, UnreadableRegistryStillExitsWithZeroAndKeepsTheFile) {
  TemporaryFolder folder;
  const auto installed = install(folder.path(), "Input Methods");
  const auto data = folder.path() / "data";
  const auto registryFile = data / "yorune" / "input-sources.plist";
  // The text is not a property list. The exit status is 0 here as well as on success, so the
  // unchanged file is what shows that nothing was overwritten.
  platform::testing::writeFile(registryFile, "kept as it is");
  const auto outcome = runProgram(installed.program, data);
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_EQ(outcome.standardOutput, "");
  EXPECT_EQ(platform::testing::readFile(registryFile), "kept as it is");
}

}  // namespace
}  // namespace yorune
