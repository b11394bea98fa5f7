/*
 * The child is started with posix_spawn in its own session, with one pipe for each output stream.
 * The parent polls both pipes until they reach end of file or the deadline passes, then collects
 * the child and turns its wait status into one number. A pipe or start failure is recorded as a
 * test failure and returns an outcome with empty texts.
 */
#pragma once

// Runs a built program without arguments, as its launcher would, and collects what it printed.

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

extern char** environ;

namespace yorune::platform::testing {

struct ProgramOutcome {
  // Stays -1 when the program was never started; a finished one gives 0 or more.
  int exitStatus = -1;
  std::string standardOutput;
  std::string standardError;
};

/// Runs `program` with standard input closed to /dev/null and no terminal; a program still
/// running after `limit` is killed (exit status 128 + 9).
inline ProgramOutcome runProgram(const std::filesystem::path& program,
                                 std::chrono::seconds limit = std::chrono::seconds(20),
                                 const std::vector<std::string>& extraEnvironment = {}) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
  std::vector<char*> environmentPointers;
  // The pointers lead into the strings above, so `environment` must not change from here until the
  // spawn. posix_spawn finds the end of the list by the null pointer.
  for (auto& entry : environment) environmentPointers.push_back(entry.data());
  environmentPointers.push_back(nullptr);
  int output[2];
  int error[2];
  ProgramOutcome outcome;
  // Close-on-exec keeps the original pipe ends out of the child; the copies made by dup2 below
  // lose the flag and stay open.
  if (::pipe2(output, O_CLOEXEC) != 0 || ::pipe2(error, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe failed";
    return outcome;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, error[1], STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A session of its own: the program finds no controlling terminal.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  std::string path = program.string();
  char* arguments[] = {path.data(), nullptr};
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, path.c_str(), &actions, &attributes, arguments,
                                    environmentPointers.data());
  // After the spawn the parent also closes its own write ends below. While it held them, read
  // would never return 0 and the loop would run to the deadline.
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(output[1]);
  ::close(error[1]);
  if (spawned != 0) {
    ::close(output[0]);
    ::close(error[0]);
    ADD_FAILURE() << "could not start " << path << ": " << std::strerror(spawned);
    return outcome;
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  pollfd descriptors[2] = {{output[0], POLLIN, 0}, {error[0], POLLIN, 0}};
  std::string* sinks[2] = {&outcome.standardOutput, &outcome.standardError};
  int open = 2;
  bool killed = false;
  while (open > 0) {
    // Recomputed on each pass, so a program that keeps printing cannot stretch its limit.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      ::kill(child, SIGKILL);
      killed = true;
      break;
    }
    if (::poll(descriptors, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      // Any event leads to a read, not only POLLIN: a hang-up without data must be read once to
      // get the 0 that closes the pipe.
      if (descriptors[i].fd < 0 || descriptors[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t count = ::read(descriptors[i].fd, buffer, sizeof buffer);
      if (count > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(count));
      } else if (count == 0 || errno != EINTR) {
        ::close(descriptors[i].fd);
        // poll skips negative descriptors, so the entry can stay in place and the index still
        // matches `sinks`.
        descriptors[i].fd = -1;
        --open;
      }
    }
  }
  // Read ends are still open here when the loop was left by the deadline or a poll error.
  for (const auto& descriptor : descriptors) {
    if (descriptor.fd >= 0) ::close(descriptor.fd);
  }
  int status = 0;
  // A killed child is collected too, so no zombie stays behind; an interrupted wait is simply
  // repeated.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  EXPECT_FALSE(killed) << path << " ran past its limit";
  // exit(3) gives 3, and an abort, signal 6, gives 128 + 6 = 134, as a shell would report it.
  outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}

}  // namespace yorune::platform::testing
