/*
 * Runs shell scripts and a small probe program through ProcessRunner and checks the exit status,
 * the timed-out flag and the captured text. Table-driven cases cover ordinary ends, signals, large
 * output and the time limit, and further tests cover tools that can't start, inherited descriptors
 * and ignored child signals. An empty result means that the tool did not start, so the tests check
 * for a value before they read an outcome. The last test calls the UTF-8 repair directly, without
 * a process.
 */
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "UpdaterFakes.h"
#include "YoruneUpdater/ProcessRunner.h"

namespace yorune::updater {
namespace {

using testing::StandInTools;

TEST(ProcessRunnerTests, EachKindOfToolEndsWithItsOutcome) {
  StandInTools tools;
  // The shell prints and exits at once, while the background sleep holds the inherited output open
  // for 4 seconds, so the pipe's end of file comes later than the tool's own end.
  const std::string grandchild = "(sleep 4 &)\necho parent-done";
  const struct {
    const char* name;
    std::filesystem::path tool;
    double limit;
    // An exit code or a bare signal number: `exit 3` gives 3 and `kill -9` gives 9, not 137.
    std::int32_t status;
    bool timedOut;
    std::function<bool(const std::string&)> output;
  } cases[] = {
      {"exit 3 with output on both streams",
       tools.script("three", "echo out; echo err >&2; exit 3"), 10, 3, false,
       [](const std::string& output) { return output == "out\nerr\n"; }},
      {"arguments passed as they are", tools.script("args", "printf '%s|' \"$@\""), 10, 0, false,
       [](const std::string& output) { return output == "a b|'c'|$HOME|;rm -rf x|"; }},
      {"stdin is empty", tools.script("stdin", "cat; echo end"), 10, 0, false,
       [](const std::string& output) { return output == "end\n"; }},
      {"killed by a signal", tools.script("signal", "kill -9 $$"), 10, 9, false,
       [](const std::string& output) { return output.empty(); }},
      {"over 1 MiB without stalling",
       tools.script("chatty", "head -c 3000000 /dev/zero | tr '\\000' a; exit 0"), 30, 0, false,
       [](const std::string& output) {
         // The script writes 3000000 bytes and only the first 1 << 20 = 1048576 are kept. Status 0
         // without a timeout shows that the writer was not left blocked on a full pipe.
         return output.size() == (1u << 20) &&
                std::all_of(output.begin(), output.end(), [](char c) { return c == 'a'; });
       }},
      {"never ending, ignoring SIGTERM",
       tools.script("forever", "trap '' TERM\nwhile :; do sleep 0.1; done"), 1, 9, true,
       [](const std::string&) { return true; }},
      {"a grandchild keeps the pipe", tools.script("grandchild", grandchild), 30, 0, false,
       [](const std::string& output) { return output == "parent-done\n"; }},
      {"invalid UTF-8 repaired", tools.script("bytes", "printf 'a\\377b\\303'"), 10, 0, false,
       [](const std::string& output) {
         // Octal 377 is the byte FF and octal 303 is C3, a lead byte with nothing after it; each
         // becomes U+FFFD. The literal is split because a `b` right after `\xBD` would be read as
         // another hex digit.
         return output ==
                "a\xEF\xBF\xBD"
                "b\xEF\xBF\xBD";
       }},
  };
  // Each of these would change if a shell parsed it. printf reuses its format for each argument,
  // so the four come back with one bar after each.
  const std::vector<std::string> arguments{"a b", "'c'", "$HOME", ";rm -rf x"};
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    const auto start = std::chrono::steady_clock::now();
    const auto outcome = ProcessRunner::run(testCase.tool, arguments, testCase.limit);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->status, testCase.status);
    EXPECT_EQ(outcome->timedOut, testCase.timedOut);
    EXPECT_TRUE(testCase.output(outcome->output)) << outcome->output.substr(0, 200);
    // Nothing waits for its limit but the tool that never ends.
    if (!testCase.timedOut) {
      // Eight seconds is below the 10 and 30 second limits of these rows, so a run that sat out
      // its limit fails here.
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
    }
  }
}

TEST(ProcessRunnerTests, AToolThatCannotStartHasNoOutcome) {
  StandInTools tools;
  platform::testing::writeFile(tools.trace("plain"), "#!/bin/sh\nexit 0\n");
  // Three reasons not to start: no file at the path, a script written without an execute bit, and
  // a folder.
  for (const auto& tool : {tools.trace("missing"), tools.trace("plain"), tools.path()}) {
    SCOPED_TRACE(tool.string());
    EXPECT_EQ(ProcessRunner::run(tool, {}, 10), std::nullopt);
  }
}

TEST(ProcessRunnerTests, OnlyTheThreeStandardDescriptorsReachTheTool) {
  StandInTools tools;
  const auto probe = tools.path() / "probe";
  std::filesystem::copy_file(YORUNE_FILE_DESCRIPTOR_PROBE, probe);
  // F_DUPFD picks the lowest free number from 40 up and leaves close-on-exec off, so the tool
  // would inherit this descriptor unless the runner prevents it.
  const int leaked = ::fcntl(::open("/dev/null", O_RDONLY), F_DUPFD, 40);
  ASSERT_GE(leaked, 40);
  const auto outcome = ProcessRunner::run(probe, {}, 10);
  ::close(leaked);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->output, "0\n1\n2\n");
}

// A parent may hand the updater SIGCHLD ignored; the system then collects the tool's status
// itself, and a run whose status is unknown must not read as a success, while the limit still
// stops a tool that never ends.
TEST(ProcessRunnerTests, WithChildSignalsIgnoredAnUnknownEndingIsNeverASuccess) {
  StandInTools tools;
  const struct {
    const char* name;
    std::filesystem::path tool;
    double limit;
    bool timedOut;
  } cases[] = {
      {"failing", tools.script("failing", "exit 1"), 10, false},
      {"never ending", tools.script("endless", "while :; do sleep 0.1; done"), 1, true},
  };
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // The setting holds for the whole process, so the old one is saved here and restored after the
  // loop.
  ASSERT_EQ(::sigaction(SIGCHLD, &ignore, &previous), 0);
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    const auto outcome = ProcessRunner::run(testCase.tool, {}, testCase.limit);
    // No ASSERT here: the handler must be put back whatever happens.
    EXPECT_TRUE(outcome);
    if (!outcome) continue;
    // The exit code is lost once the system has collected the child, so the test can ask only for
    // a value other than 0, not for the 1 of the failing script.
    EXPECT_NE(outcome->status, 0);
    EXPECT_EQ(outcome->timedOut, testCase.timedOut);
  }
  ::sigaction(SIGCHLD, &previous, nullptr);
}

TEST(ProcessRunnerTests, RepairsEachMaximalInvalidSequenceWithOneReplacement) {
  const std::string r = "\xEF\xBF\xBD";
  // F0 9F 98 is the valid start of a four-byte character, so it yields one replacement. In E0 80
  // 80, ED A0 80 and F4 90 80 80 the second byte is not allowed after the first, so each byte
  // counts alone and yields 3, 3 and 4 replacements.
  const struct {
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"plain", "plain"},
      {"\xC3\xA9", "\xC3\xA9"},
      {"\xF0\x9F\x98", r},
      {"\xF0\x9F\x98"
       "a",
       r + "a"},
      {"\xE0\x80\x80", r + r + r},
      {"\xED\xA0\x80", r + r + r},
      {"\xF4\x90\x80\x80", r + r + r + r},
      {"\xC0\xAF", r + r},
      {"\xE3\x81", r},
      {"\xFF", r},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.bytes);
    EXPECT_EQ(ProcessRunner::decodeRepairingUTF8(testCase.bytes), testCase.expected);
  }
}

}  // namespace
}  // namespace yorune::updater
