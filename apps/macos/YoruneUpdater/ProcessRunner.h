#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "Platform/MainQueue.h"

namespace yorune::updater {
using platform::MainQueue;
}

/// Runs one system tool to its end, or to its time limit, without freezing the main thread.
namespace yorune::updater::ProcessRunner {

/// How a tool ended.
struct Outcome {
  /// The exit status, or the number of the signal that ended it; -1 when the system collected
  /// the ending itself (SIGCHLD ignored), so it is unknown.
  std::int32_t status = 0;
  /// What it wrote to standard output and standard error together (the first 1 MiB), read as
  /// UTF-8 with each maximal invalid sequence replaced by U+FFFD.
  std::string output;
  /// The runner stopped the tool because its time limit ran out.
  bool timedOut = false;

  bool operator==(const Outcome&) const = default;
};

/// Prints the status, the output's length and the flag.
std::ostream& operator<<(std::ostream& stream, const Outcome& outcome);

/// How long the runner waits after asking a tool to stop before it kills it, and after a tool
/// ended for the rest of its output (a child it left behind may hold the pipe).
inline constexpr double kGrace = 2.0;

/// Starts `tool` with `arguments` (no shell, standard input from /dev/null, no descriptor but
/// 0 to 2, a process group of its own, default signal handling) and runs the main queue until
/// it ends; none when it cannot be started. Once `timeout` seconds pass the tool's group is sent
/// SIGTERM, then SIGKILL after the grace. Call on the main thread.
std::optional<Outcome> run(const std::filesystem::path& tool,
                           std::span<const std::string> arguments, double timeout,
                           MainQueue& queue = MainQueue::main());

/// `bytes` as UTF-8, each maximal ill-formed subpart replaced by one U+FFFD.
std::string decodeRepairingUTF8(std::string_view bytes);

}  // namespace yorune::updater::ProcessRunner
