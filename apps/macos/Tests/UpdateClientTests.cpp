// The manifest client and the package download against a loopback HTTPS server, with
// certificate and host verification on.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "LoopbackHTTPSServer.h"
#include "Platform/Logger.h"
#include "TestFolders.h"
#include "YoruneUpdater/UpdateClient.h"

namespace yorune::updater {
namespace {

using testing::LoopbackHTTPSServer;
using Route = LoopbackHTTPSServer::Route;
using platform::testing::TemporaryFolder;

constexpr const char* kManifest = R"({"version": "1.2.0", "files": {"macos": "v1.2.0/a.pkg"}})";
constexpr const char* kTransportLine = "最新のバージョンの知らせを取れませんでした: ";

// The network library is set up once for the suite, while each test gets its own server and a
// cleared proxy environment, so that requests go straight to the loopback address.
class UpdateClientTests : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platform::Network::globalInit(); }
  void SetUp() override { testing::clearProxyEnvironment(); }

  // The request timeout of 1 second is short so that the stalling routes fail quickly, well before
  // the 10 seconds for the whole transfer.
  UpdateClient::Configuration configuration(const std::string& path) const {
    return {.manifestURL = server.url(path),
            .resourceTimeout = 10,
            .requestTimeout = 1,
            .certificateAuthorityFile = server.certificateFile()};
  }

  LoopbackHTTPSServer server;
};

// Empty means that the manifest was fetched and decoded. Only UpdateError is caught, so any other
// exception still fails the test.
std::optional<UpdateFailure> manifestFailure(const UpdateClient& client) {
  try {
    client.manifest();
  } catch (const UpdateError& error) {
    return error.code();
  }
  return std::nullopt;
}

// Trailing spaces are allowed in JSON, so the text stays a valid manifest at any size from its own
// length up; a smaller size would cut it.
std::string padded(std::size_t size) {
  std::string text = kManifest;
  text.resize(size, ' ');
  return text;
}

TEST_F(UpdateClientTests, FetchesAndDecodesTheManifestWithItsUserAgent) {
  server.route("/manifest.json", Route::text(kManifest));
  platform::MemoryLogSink log;
  // The last version is built with its length, 8, so that the zero byte at its end is part of it.
  // Carriage return, line feed and zero byte must all be dropped, which leaves 1.0.0 and no way to
  // break the header line.
  for (const auto& [version, agent] : std::vector<std::pair<std::string, std::string>>{
           {"1.0.0", "Yorune/1.0.0 (macOS)"},
           {"", "Yorune/ (macOS)"},
           {std::string("1.0\r\n.0\0", 8), "Yorune/1.0.0 (macOS)"}}) {
    const UpdateClient client(version, log, configuration("/manifest.json"));
    EXPECT_EQ(client.userAgent, agent);
    EXPECT_EQ(client.manifest().version, (ReleaseVersion{1, 2, 0}));
    // Compares what the server received, not only the client's own field.
    EXPECT_EQ(server.requests().back().userAgent, agent);
  }
  EXPECT_TRUE(log.records().empty());
}

TEST_F(UpdateClientTests, EachWayTheManifestFailsHasItsFailureAndLogLine) {
  // This server's certificate is not given to the client in its row. The next server's certificate
  // is given, so there only the name check can refuse the connection.
  LoopbackHTTPSServer untrusted;
  untrusted.route("/manifest.json", Route::text(kManifest));
  LoopbackHTTPSServer otherHost({.subjectAltName = "DNS:localhost"});
  otherHost.route("/manifest.json", Route::text(kManifest));

  server.route("/304", Route::text("", 304));
  // Both error replies carry a valid manifest, so only the status can make them fail.
  server.route("/404", Route::text(kManifest, 404));
  server.route("/500", Route::text(kManifest, 500));
  server.route("/notJSON", Route::text("<html>"));
  // The limit is 262144 = 256 * 1024 bytes and is inclusive: the padded manifest of that size
  // still decodes, and one byte more is refused.
  server.route("/exact", Route::text(padded(262144)));
  server.route("/over", Route::text(padded(262145)));
  // Sends one byte past the limit without announcing a length, then falls silent. The client must
  // stop at that byte and report tooLarge; if it waited for the rest, the idle limit would turn
  // this into a network failure.
  Route overStalling = Route::text(padded(300000));
  overStalling.stallAfter = 262145;
  overStalling.length = Route::Length::absent;
  server.route("/overStalling", overStalling);
  server.route("/redirect", Route::redirect(server.url("/exact")));
  // The target is on the same port with plain http, so following the redirect would leave TLS.
  server.route("/redirectToHTTP",
               Route::redirect("http://127.0.0.1:" + std::to_string(server.port()) + "/exact"));
  Route stall = Route::text(kManifest);
  stall.stallAfter = 5;
  server.route("/stall", stall);
  Route short_ = Route::text(kManifest);
  // The connection ends before the announced length is reached, which must not pass for a complete
  // manifest, although the JSON itself is whole.
  short_.length = Route::Length::announcingMore;
  server.route("/short", short_);

  const struct {
    const char* name;
    UpdateClient::Configuration configuration;
    std::optional<UpdateFailure> expected;
    // Only transport failures leave a log line. A reply that arrived but is unusable, whether by
    // status, content or size, is reported through the error code alone.
    bool logged;
  } cases[] = {
      {"304", configuration("/304"), UpdateFailure::unreadable, false},
      {"404", configuration("/404"), UpdateFailure::unreadable, false},
      {"500", configuration("/500"), UpdateFailure::unreadable, false},
      {"not JSON", configuration("/notJSON"), UpdateFailure::unreadable, false},
      {"exactly the limit", configuration("/exact"), std::nullopt, false},
      {"one byte over", configuration("/over"), UpdateFailure::tooLarge, false},
      {"over, stopped before the end", configuration("/overStalling"), UpdateFailure::tooLarge,
       false},
      {"redirect to https", configuration("/redirect"), std::nullopt, false},
      {"redirect to http", configuration("/redirectToHTTP"), UpdateFailure::network, true},
      {"stalled past the idle limit", configuration("/stall"), UpdateFailure::network, true},
      {"body shorter than announced", configuration("/short"), UpdateFailure::network, true},
      {"untrusted certificate",
       {.manifestURL = untrusted.url("/manifest.json"),
        .requestTimeout = 5,
        .certificateAuthorityFile = std::nullopt},
       UpdateFailure::network,
       true},
      {"certificate for another host",
       {.manifestURL = otherHost.url("/manifest.json"),
        .requestTimeout = 5,
        .certificateAuthorityFile = otherHost.certificateFile()},
       UpdateFailure::network,
       true},
      {"nothing listening",
       {.manifestURL = "https://127.0.0.1:" + std::to_string(testing::unusedLoopbackPort()) + "/",
        .requestTimeout = 5,
        .certificateAuthorityFile = server.certificateFile()},
       UpdateFailure::network,
       true},
      {"no URL",
       {.manifestURL = "not a url", .certificateAuthorityFile = std::nullopt},
       UpdateFailure::unreadable,
       false},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    platform::MemoryLogSink log;
    const UpdateClient client("1.0.0", log, testCase.configuration);
    EXPECT_EQ(manifestFailure(client), testCase.expected);
    if (testCase.logged) {
      // Stops the test when there is no record, since the next lines read the first one.
      ASSERT_EQ(log.records().size(), 1u);
      EXPECT_EQ(log.records()[0].level, platform::LogLevel::notice);
      EXPECT_EQ(log.records()[0].category, "update");
      EXPECT_TRUE(log.records()[0].message.starts_with(kTransportLine)) << log.records()[0].message;
      // The line must go on after the fixed text, so that it also tells the cause.
      EXPECT_GT(log.records()[0].message.size(), std::string_view(kTransportLine).size());
    } else {
      EXPECT_TRUE(log.records().empty());
    }
  }
  for (const auto& request : server.requests()) EXPECT_NE(request.path, "/exact-over-http");
}

// A download into a fresh folder, recording the progress it reports.
struct Download {
  explicit Download(const std::filesystem::path& folder, std::int64_t maximumBytes = 1 << 20)
      : destination(folder / "package.pkg"),
        download(destination, maximumBytes, [this](double fraction) {
          // The canceller thread in a later test reads the count while the transfer is reporting,
          // so both sides take the lock.
          std::lock_guard lock(mutex);
          fractions.push_back(fraction);
        }) {}

  // Returns the failure code, or nothing when the package was placed. The idle limit defaults to 1
  // second so that stalls end quickly.
  std::optional<UpdateFailure> run(const std::string& url, const std::filesystem::path& trust,
                                   double idle = 1) {
    try {
      download.run({url, "Yorune/1.0.0 (macOS)", idle}, {10, trust});
    } catch (const UpdateError& error) {
      return error.code();
    }
    return std::nullopt;
  }

  std::size_t progressCount() {
    std::lock_guard lock(mutex);
    return fractions.size();
  }

  // Members are built in this order: `download` comes last because it takes the destination and a
  // callback that uses the mutex and the vector. It is also destroyed first, so the callback never
  // outlives them.
  std::filesystem::path destination;
  std::mutex mutex;
  std::vector<double> fractions;
  PackageDownload download;
};

TEST_F(UpdateClientTests, DownloadPlacesThePackageAndReportsProgress) {
  TemporaryFolder folder;
  // 614400 bytes in chunks of 65536 take ten sends, so progress has several steps to report. The
  // limit passed below equals the body size, which must still be accepted.
  std::string body(600 * 1024, 'p');
  Route route = Route::text(body);
  route.chunkSize = 64 * 1024;
  server.route("/v1.2.0/a.pkg", route);
  Download download(folder.path(), static_cast<std::int64_t>(body.size()));
  // A file already at the destination must be replaced by the new package.
  platform::testing::writeFile(download.destination, "an older file");
  EXPECT_EQ(download.run(server.url("/v1.2.0/a.pkg"), server.certificateFile()), std::nullopt);
  EXPECT_EQ(platform::testing::readFile(download.destination), body);
  ASSERT_FALSE(download.fractions.empty());
  // The vector is read without the lock here because the transfer has ended.
  EXPECT_TRUE(std::is_sorted(download.fractions.begin(), download.fractions.end()));
  EXPECT_EQ(download.fractions.back(), 1.0);
  EXPECT_EQ(server.requests().back().userAgent, "Yorune/1.0.0 (macOS)");
  // One entry in the folder means that the package is there and the temporary file is gone.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(UpdateClientTests, EachWayTheDownloadFailsHasItsFailure) {
  LoopbackHTTPSServer untrusted;
  untrusted.route("/a.pkg", Route::text("x"));
  const std::int64_t limit = 100000;
  server.route("/404", Route::text("missing", 404));
  // The announced length is one byte over the limit but only one byte is sent, so tooLarge must
  // come from the announcement and not from counting what arrives.
  Route announcedOver = Route::text(std::string(limit + 1, 'x'));
  announcedOver.stallAfter = 1;
  server.route("/announcedOver", announcedOver);
  // Without an announced length the client can only count what it receives, and it must stop once
  // the count passes 100000.
  Route unannouncedOver = Route::text(std::string(limit + 1, 'x'));
  unannouncedOver.length = Route::Length::absent;
  unannouncedOver.chunkSize = 4096;
  server.route("/unannouncedOver", unannouncedOver);
  Route unannouncedExact = Route::text(std::string(limit, 'x'));
  unannouncedExact.length = Route::Length::absent;
  server.route("/unannouncedExact", unannouncedExact);
  // Ten of 1000 announced bytes arrive before the silence, enough for a first progress report.
  Route stall = Route::text(std::string(1000, 'x'));
  stall.stallAfter = 10;
  server.route("/stall", stall);
  Route short_ = Route::text(std::string(1000, 'x'));
  short_.length = Route::Length::announcingMore;
  server.route("/short", short_);
  server.route("/redirect", Route::redirect(server.url("/unannouncedExact")));
  server.route("/redirectToHTTP",
               Route::redirect("http://127.0.0.1:" + std::to_string(server.port()) + "/short"));

  const struct {
    const char* name;
    std::string url;
    std::filesystem::path trust;
    std::optional<UpdateFailure> expected;
    // A fraction needs a known total, so the downloads without an announced length report nothing,
    // even the ones that succeed.
    bool reportsProgress;
  } cases[] = {
      {"404", server.url("/404"), server.certificateFile(), UpdateFailure::noPackage, false},
      {"announced one byte over", server.url("/announcedOver"), server.certificateFile(),
       UpdateFailure::tooLarge, false},
      {"unannounced, written past the limit", server.url("/unannouncedOver"),
       server.certificateFile(), UpdateFailure::tooLarge, false},
      {"unannounced, exactly the limit", server.url("/unannouncedExact"), server.certificateFile(),
       std::nullopt, false},
      {"redirect to https", server.url("/redirect"), server.certificateFile(), std::nullopt, false},
      {"redirect to http", server.url("/redirectToHTTP"), server.certificateFile(),
       UpdateFailure::network, false},
      {"stalled past the idle limit", server.url("/stall"), server.certificateFile(),
       UpdateFailure::network, true},
      {"body shorter than announced", server.url("/short"), server.certificateFile(),
       UpdateFailure::network, true},
      {"untrusted certificate", untrusted.url("/a.pkg"), {}, UpdateFailure::network, false},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    // A new folder for each row, so that a file left by one case cannot hide the result of the
    // next.
    TemporaryFolder folder;
    Download download(folder.path(), limit);
    EXPECT_EQ(download.run(testCase.url, testCase.trust), testCase.expected);
    EXPECT_EQ(download.progressCount() > 0, testCase.reportsProgress);
    // The package may exist only after success: a partial body must never appear under the final
    // name.
    EXPECT_EQ(std::filesystem::exists(download.destination), !testCase.expected);
    // The data is first written next to the destination under this suffix, and that file must be
    // gone after failure as well as success.
    EXPECT_FALSE(std::filesystem::exists(download.destination.string() + ".download"));
  }
}

TEST_F(UpdateClientTests, CancelAlwaysWinsAndStopsEvenBeforeTheTransferStarts) {
  // 100 of 10000 bytes arrive, then nothing more, so the transfer cannot finish by itself while
  // the test cancels it.
  Route stall = Route::text(std::string(10000, 'x'));
  stall.stallAfter = 100;
  server.route("/stall", stall);
  {
    TemporaryFolder folder;
    Download download(folder.path());
    // Waits for the first progress report, so the cancel comes from another thread while the
    // transfer is under way. The idle limit of 30 seconds keeps the stall from ending the run
    // first.
    std::thread canceller([&download] {
      while (download.progressCount() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      download.download.cancel();
    });
    EXPECT_EQ(download.run(server.url("/stall"), server.certificateFile(), 30),
              UpdateFailure::cancelled);
    // The thread refers to `download`, so it must end before this scope does.
    canceller.join();
  }
  {
    TemporaryFolder folder;
    Download download(folder.path());
    const auto before = server.requests().size();
    // A cancel before run is remembered: the run ends as cancelled, and the unchanged request
    // count shows that nothing was sent.
    download.download.cancel();
    EXPECT_EQ(download.run(server.url("/stall"), server.certificateFile(), 30),
              UpdateFailure::cancelled);
    EXPECT_EQ(server.requests().size(), before);
  }
}

TEST_F(UpdateClientTests, AFileAtTheTemporaryNameIsNeverWrittenThrough) {
  server.route("/a.pkg", Route::text("payload"));
  TemporaryFolder folder;
  Download download(folder.path());
  const auto temporary = download.destination.string() + ".download";
  const auto target = folder.path() / "target";
  platform::testing::writeFile(target, "untouched");
  // A link placed at the temporary name would lead the payload into `target` if the download
  // opened it like an ordinary file. The run must fail instead.
  std::filesystem::create_symlink(target, temporary);
  EXPECT_EQ(download.run(server.url("/a.pkg"), server.certificateFile()), UpdateFailure::network);
  EXPECT_EQ(platform::testing::readFile(target), "untouched");
  // is_symlink looks at the link itself: the failed run must not remove an entry that it did not
  // create.
  EXPECT_TRUE(std::filesystem::is_symlink(temporary));
}

}  // namespace
}  // namespace yorune::updater
