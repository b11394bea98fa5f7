// Runs the built updater itself, copied into a bundle folder as it is shipped.

#include <filesystem>
#include <string>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "TestFolders.h"

namespace yorune::updater {
namespace {

using platform::testing::TemporaryFolder;

// Copies the program to Contents/MacOS inside `bundle` and makes it executable. No Info.plist is
// written, so a caller that wants one adds it afterwards.
std::filesystem::path installUpdater(const std::filesystem::path& bundle) {
  const auto macOS = bundle / "Contents" / "MacOS";
  std::filesystem::create_directories(macOS);
  const auto program = macOS / "YoruneUpdater";
  std::filesystem::copy_file(YORUNE_UPDATER_PROGRAM, program);
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  return program;
}

// A 127.0.0.1 listener standing in as every proxy: any connection the program tried would
// arrive here, and nowhere else.
class ConnectionTrap {
 public:
  // Non-blocking, so that wasReached() can ask without waiting; close-on-exec, so that the program
  // under test does not inherit the listener.
  ConnectionTrap() : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(socket_, 8);
    // The address was bound with port 0, which lets the system choose a free one; the choice is
    // read back here.
    socklen_t length = sizeof address;
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~ConnectionTrap() { ::close(socket_); }

  std::string proxy() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Meant for after the program has ended: a connection it made stays queued on the listener, and
  // with none queued accept fails at once. Each call takes one connection off the queue.
  bool wasReached() const {
    const int connection = ::accept(socket_, nullptr, nullptr);
    if (connection < 0) return false;
    ::close(connection);
    return true;
  }

 private:
  int socket_;
  std::uint16_t port_ = 0;
};

TEST(UpdaterProcessTests, WithoutAVersionShowsTheFailureAndConnectsNowhere) {
  TemporaryFolder folder;
  const auto bare = installUpdater(folder.path() / "Bare" / "YoruneUpdater.app");
  const auto named = installUpdater(folder.path() / "Named" / "YoruneUpdater.app");
  platform::testing::writeInfoPlist(folder.path() / "Named" / "YoruneUpdater.app",
                                    {{"CFBundleIdentifier", "org.example.updater"}});
  // Three ways to have no version: a bundle without an Info.plist, one whose Info.plist has no
  // version entry, and the program outside any bundle folder.
  for (const auto& program : {bare, named, std::filesystem::path(YORUNE_UPDATER_PROGRAM)}) {
    SCOPED_TRACE(program.string());
    const ConnectionTrap trap;
    // The proxy variables are set in both spellings, so that either one leads to the trap.
    const auto outcome = platform::testing::runProgram(
        program, std::chrono::seconds(20),
        {"https_proxy=" + trap.proxy(), "HTTPS_PROXY=" + trap.proxy(), "ALL_PROXY=" + trap.proxy(),
         "all_proxy=" + trap.proxy(), "NO_PROXY=", "no_proxy="});
    // The failure is told by the alert, written to standard error with the chosen button, and not
    // by the exit status.
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.standardOutput, "");
    EXPECT_NE(outcome.standardError.find("更新できませんでした"), std::string::npos);
    EXPECT_NE(outcome.standardError.find("最新バージョンの情報を取得できませんでした。"),
              std::string::npos)
        << outcome.standardError;
    EXPECT_NE(outcome.standardError.find("-> 閉じる"), std::string::npos);
    EXPECT_FALSE(trap.wasReached());
  }
}

}  // namespace
}  // namespace yorune::updater
