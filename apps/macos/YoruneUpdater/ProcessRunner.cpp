#include "YoruneUpdater/ProcessRunner.h"

#include <cerrno>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Platform/Await.h"

extern char** environ;

namespace yorune::updater {

namespace {

constexpr std::size_t kOutputLimit = 1 << 20;
constexpr std::int32_t kUnknownStatus = -1;

// The suspended caller and everything about the run that the main thread decides; touched only
// on the main thread.
struct Waiter {
  std::optional<platform::Completion<std::optional<ProcessRunner::Outcome>>> continuation;
  bool timedOut = false;
  bool reaped = false;
  bool pipeEnded = false;
  std::int32_t status = 0;
  pid_t pid = 0;

  void resume(std::optional<ProcessRunner::Outcome> outcome) {
    if (!continuation) return;
    continuation->resume(std::move(outcome));
    continuation.reset();
  }
};

// Drains the pipe while the tool runs, so a chatty tool never blocks on a full pipe. Stops at
// the end of the pipe or when told through `stop`.
struct Reader {
  int pipe = -1;
  int stopRead = -1;
  int stopWrite = -1;
  std::string bytes;
  std::thread thread;

  void start(MainQueue& queue, std::shared_ptr<Waiter> waiter, std::function<void()> onEnd) {
    thread = std::thread([this, &queue, waiter = std::move(waiter), onEnd = std::move(onEnd)] {
      char buffer[65536];
      while (true) {
        pollfd descriptors[2] = {{pipe, POLLIN, 0}, {stopRead, POLLIN, 0}};
        if (::poll(descriptors, 2, -1) < 0) {
          if (errno == EINTR) continue;
          break;
        }
        if (descriptors[1].revents != 0) break;
        const ssize_t count = ::read(pipe, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        const std::size_t room = kOutputLimit - std::min(kOutputLimit, bytes.size());
        bytes.append(buffer, std::min(room, static_cast<std::size_t>(count)));
      }
      queue.post(onEnd);
    });
  }

  void stop() {
    if (stopWrite >= 0) {
      const char byte = 0;
      [[maybe_unused]] const ssize_t written = ::write(stopWrite, &byte, 1);
    }
  }

  ~Reader() {
    stop();
    if (thread.joinable()) thread.join();
    for (const int descriptor : {pipe, stopRead, stopWrite}) {
      if (descriptor >= 0) ::close(descriptor);
    }
  }
};

std::int32_t statusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return WTERMSIG(waitStatus);
  return waitStatus;
}

}  // namespace

std::ostream& ProcessRunner::operator<<(std::ostream& stream, const Outcome& outcome) {
  return stream << "Outcome(status: " << outcome.status
                << ", outputLength: " << outcome.output.size()
                << ", timedOut: " << (outcome.timedOut ? "true" : "false") << ")";
}

std::string ProcessRunner::decodeRepairingUTF8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  constexpr std::string_view replacement = "\xEF\xBF\xBD";
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      text.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      text += replacement;
      ++i;
      continue;
    }
    // The longest prefix of a well-formed sequence is one maximal subpart: one U+FFFD for it.
    std::size_t taken = 1;
    while (taken < length && i + taken < bytes.size()) {
      const auto next = static_cast<unsigned char>(bytes[i + taken]);
      const unsigned char from = taken == 1 ? low : 0x80;
      const unsigned char to = taken == 1 ? high : 0xBF;
      if (next < from || next > to) break;
      ++taken;
    }
    if (taken == length) {
      text.append(bytes.substr(i, length));
    } else {
      text += replacement;
    }
    i += taken;
  }
  return text;
}

std::optional<ProcessRunner::Outcome> ProcessRunner::run(const std::filesystem::path& tool,
                                                         std::span<const std::string> arguments,
                                                         double timeout, MainQueue& queue) {
  int output[2];
  int stop[2];
  if (::pipe2(output, O_CLOEXEC) != 0) return std::nullopt;
  if (::pipe2(stop, O_CLOEXEC) != 0) {
    ::close(output[0]);
    ::close(output[1]);
    return std::nullopt;
  }
  auto reader = std::make_unique<Reader>();
  reader->pipe = output[0];
  reader->stopRead = stop[0];
  reader->stopWrite = stop[1];

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
  // Whatever else this process holds open, the tool gets none of it.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::string path = tool.string();
  std::vector<std::string> argumentTexts{path};
  argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& argument : argumentTexts) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned =
      ::posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(output[1]);
  if (spawned != 0) return std::nullopt;

  auto waiter = std::make_shared<Waiter>();
  waiter->pid = pid;
  Reader* readerPointer = reader.get();
  // Runs on the main thread; once the caller is resumed the reader may be gone, so nothing here
  // touches it after that.
  const auto finishIfDone = [waiter, readerPointer] {
    if (!waiter->continuation || !waiter->reaped || !waiter->pipeEnded) return;
    waiter->resume(
        Outcome{waiter->status, decodeRepairingUTF8(readerPointer->bytes), waiter->timedOut});
  };
  std::thread watcher;
  const auto outcome = platform::await<std::optional<Outcome>>(
      [&](platform::Completion<std::optional<Outcome>> completion) {
        waiter->continuation = completion;
        reader->start(queue, waiter, [waiter, finishIfDone] {
          waiter->pipeEnded = true;
          finishIfDone();
        });
        // Notes the end without reaping, so the pid stays the tool's until the main thread
        // reaps it: no signal can reach a reused pid.
        watcher = std::thread([pid, waiter, &queue, finishIfDone, readerPointer] {
          siginfo_t info{};
          while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 &&
                 errno == EINTR) {
          }
          queue.post([pid, waiter, &queue, finishIfDone, readerPointer] {
            int status = 0;
            pid_t reaped = 0;
            while ((reaped = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
            }
            waiter->reaped = true;
            // With SIGCHLD ignored the system has collected the status already; an unknown
            // ending must not pass for a clean exit.
            waiter->status = reaped == pid ? statusOf(status) : kUnknownStatus;
            if (waiter->pipeEnded) {
              finishIfDone();
              return;
            }
            // A child the tool left behind may keep the pipe open for ever.
            queue.postAfter(kGrace, [waiter, finishIfDone, readerPointer] {
              if (waiter->pipeEnded) return;
              readerPointer->stop();
              readerPointer->thread.join();
              waiter->pipeEnded = true;
              finishIfDone();
            });
          });
        });
        queue.postAfter(timeout, [waiter, &queue] {
          if (waiter->reaped) return;
          siginfo_t info{};
          // Ended and waiting to be reaped, or already collected by the system (SIGCHLD
          // ignored, so the pid may be reused): either way there is nothing to signal.
          if (::waitid(P_PID, static_cast<id_t>(waiter->pid), &info, WEXITED | WNOHANG | WNOWAIT) !=
                  0 ||
              info.si_pid == waiter->pid) {
            return;
          }
          waiter->timedOut = true;
          ::kill(-waiter->pid, SIGTERM);
          queue.postAfter(kGrace, [waiter] {
            if (!waiter->reaped) ::kill(-waiter->pid, SIGKILL);
          });
        });
      },
      queue);
  watcher.join();
  return outcome;
}

}  // namespace yorune::updater
