// Whole update passes in process: a loopback HTTPS server, stand-in tools, scripted alerts, a
// recording panel, a memory log and a workspace recorder.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Integrity/SHA256Digest.h"

#include "LoopbackHTTPSServer.h"
#include "Platform/Application.h"
#include "Platform/Logger.h"
#include "Platform/MainQueue.h"
#include "UpdaterFakes.h"
#include "YoruneUpdater/Updater.h"

namespace yorune::updater {
namespace {

using testing::FixedSignature;
using Route = yorune::testing::LoopbackHTTPSServer::Route;

constexpr const char* kTeam = "TEAM123456";
constexpr const char* kPackagePath = "/packages/v1.2.0/Yorune-1.2.0.pkg";
constexpr const char* kReleasePage = "https://www.example.com/yorune/releases/latest";

// Builds a manifest that offers 1.2.0 under one platform key, with its digest under the same key.
// The releases stand out of order (1.0.0, 1.2.0, 1.1.0), so notes shown newest first prove that
// the updater sorts them. Another platform name gives a well-formed manifest with no macOS entry.
std::string manifestText(const std::string& digest, const std::string& platform = "macos") {
  return R"({"version": "1.2.0", "files": {")" + platform +
         R"(": "v1.2.0/Yorune-1.2.0.pkg"}, "sha256": {")" + platform + R"(": ")" + digest +
         R"("}, "releases": [
           {"version": "1.0.0", "date": "2026-01-01", "notes": "最初の版"},
           {"version": "1.2.0", "date": "2026-03-01", "notes": "### 新機能\n速くなりました"},
           {"version": "1.1.0", "date": "2026-02-01", "notes": "直しました"}]})";
}

// Holds everything a pass touches, so that a test can look at each trace afterwards. Tests change
// routes, configuration or scripted answers first and call makeUpdater() last, since the updater
// is created from the configuration as it stands then.
class UpdaterPassTests : public ::testing::Test {
 public:
  // Runs before the first fixture of a suite is built. The derived fault suite inherits it and so
  // calls it once more for itself.
  static void SetUpTestSuite() { platform::Network::globalInit(); }

  UpdaterPassTests()
      : package(300 * 1024, 'p'),
        digest(SHA256Digest::hex(std::string_view(package))),
        application(platform::MainQueue::main()),
        signature(kTeam) {
    // A proxy named in the environment could otherwise take the requests meant for the loopback
    // server.
    yorune::testing::clearProxyEnvironment();
    server.route("/manifest.json", Route::text(manifestText(digest)));
    Route packageRoute = Route::text(package);
    // 300 KiB in pieces of 32 KiB makes nine full pieces and one of 12 KiB, which gives the pass
    // several points at which to report a percentage.
    packageRoute.chunkSize = 32 * 1024;
    server.route(kPackagePath, packageRoute);
    spctlRan = tools.trace("spctl ran");
    installerArguments = tools.trace("installer arguments");
    configuration.manifestURL = server.url("/manifest.json");
    // The manifest's relative "v1.2.0/Yorune-1.2.0.pkg" joined to this base gives the path in
    // kPackagePath.
    configuration.downloadBaseURL = server.url("/packages/");
    configuration.latestReleaseURL = kReleasePage;
    configuration.requestTimeout = 2;
    // Leaves a trace file before it accepts, so a test can tell whether the assessment ran at all.
    // The path is in double quotes because the tools' folder holds a space and a quote.
    configuration.spctl = tools.script(
        "spctl", "touch \"" + spctlRan.string() + "\"\n" + testing::acceptingSpctl(kTeam));
    // Writes each argument it is given on a line of its own. The file doubles as proof that the
    // installer was started, since nothing else creates it.
    configuration.osascript =
        tools.script("osascript", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                      installerArguments.string() + "\"");
    // The configuration holds only a pointer, so the signature must outlive the pass. As a fixture
    // member it outlasts the updater that the test body holds.
    configuration.codeSignature = &signature;
    configuration.certificateAuthorityFile = server.certificateFile();
    // A folder of this test's own, so whatever is found in it afterwards was left by the pass.
    configuration.temporaryDirectory = temporary.path();
  }

  std::shared_ptr<Updater> makeUpdater(const std::string& version = "1.0.0") {
    return Updater::create(version, {application, panel, alerts, workspace, log}, configuration);
  }

  std::vector<std::string> messages() const {
    std::vector<std::string> texts;
    for (const auto& record : log.records()) texts.push_back(record.message);
    return texts;
  }

  // An iterator over an empty folder equals the default-constructed end iterator, so this is true
  // only when nothing at all is left, stray files included.
  bool workDirectoriesGone() const {
    return std::filesystem::directory_iterator(temporary.path()) ==
           std::filesystem::directory_iterator();
  }

  // Counts by exact path, so 0 shows that the updater never asked for it, which a failed download
  // alone would not.
  std::size_t requestsFor(const std::string& path) const {
    const auto requests = server.requests();
    return static_cast<std::size_t>(
        std::count_if(requests.begin(), requests.end(),
                      [&](const auto& request) { return request.path == path; }));
  }

  yorune::testing::LoopbackHTTPSServer server;
  std::string package;
  // Hashed from package in the constructor's initialiser list. Members are initialised in the
  // order they are declared, so this must stay below package.
  std::string digest;
  testing::StandInTools tools;
  std::filesystem::path spctlRan;
  std::filesystem::path installerArguments;
  platform::testing::TemporaryFolder temporary;
  platform::Application application;
  testing::RecordingPanel panel;
  testing::ScriptedAlerts alerts;
  testing::RecordingWorkspace workspace;
  platform::MemoryLogSink log;
  FixedSignature signature;
  Updater::Configuration configuration;
  // Read only by the fault test, which passes it to makeUpdater() after the row's arrange has had
  // the chance to change it.
  std::string installedVersion = "1.0.0";
};

// No answers are scripted, so the confirmation gets the default 0, the 更新する button, and the pass
// goes on to install.
TEST_F(UpdaterPassTests, HappyPathDownloadsVerifiesInstallsAndCleansUp) {
  const auto updater = makeUpdater();
  updater->run();

  ASSERT_EQ(alerts.alerts.size(), 2u);
  const auto& confirmation = alerts.alerts[0];
  EXPECT_EQ(confirmation.messageText, "Yorune IME v1.2.0 が利用可能です");
  EXPECT_EQ(
      confirmation.informativeText,
      "現在のバージョン: v1.0.0\nダウンロードしてインストールしますか？インストールには管理者の"
      "パスワードが必要です。");
  EXPECT_EQ(confirmation.buttons, (std::vector<std::string>{"更新する", "あとで"}));
  ASSERT_TRUE(confirmation.accessoryView);
  // The installed 1.0.0 is left out, the newer versions come newest first, and the "### " mark of
  // the heading is gone.
  EXPECT_EQ(confirmation.accessoryView->text,
            "v1.2.0 (2026-03-01)\n\n新機能\n速くなりました\n\nv1.1.0 (2026-02-01)\n\n直しました");
  EXPECT_EQ(alerts.alerts[1].messageText, "Yorune IME v1.2.0 に更新しました");
  EXPECT_EQ(alerts.alerts[1].informativeText, "ログアウト後に有効になります。");
  EXPECT_TRUE(alerts.alerts[1].buttons.empty());
  EXPECT_EQ(alerts.alerts[1].style, platform::Alert::Style::informational);

  EXPECT_EQ(messages(), (std::vector<std::string>{"v1.2.0 に更新しました"}));
  EXPECT_EQ(log.records()[0].category, "update");

  // The steps in order; no download report comes after verification started.
  const auto& labels = panel.labels;
  // Finds the first label that matches in full, so the bare "ダウンロード中…" is not confused with the
  // labels that carry a percentage.
  const auto at = [&](const std::string& label) {
    return std::find(labels.begin(), labels.end(), label) - labels.begin();
  };
  EXPECT_LT(at("更新を確認中…"), at("ダウンロード中…"));
  EXPECT_LT(at("ダウンロード中…"), at("ダウンロード中… 100%"));
  // The panel records each setLabel call, repeats included, so +1 means directly after: even a
  // second 100% in between would fail here.
  EXPECT_EQ(at("ダウンロード中… 100%") + 1, at("検証中…"));
  EXPECT_EQ(at("検証中…") + 1, at("インストール中…"));
  // The space at the end of the prefix leaves out the bare label and counts only the percentage
  // reports.
  EXPECT_GT(std::count_if(labels.begin(), labels.end(),
                          [](const std::string& l) { return l.starts_with("ダウンロード中… "); }),
            2);
  EXPECT_FALSE(panel.visible);
  EXPECT_EQ(panel.title, "Yorune IME Updater");
  EXPECT_GE(application.activationCount(), 3);

  // The package is gone by now, so its path is rebuilt from the work directory's name and compared
  // with the last argument. The leading line break makes sure that the path is a whole argument
  // and not the tail of a longer one.
  const std::string arguments = platform::testing::readFile(installerArguments);
  ASSERT_TRUE(updater->lastWorkDirectory());
  const auto installed = *updater->lastWorkDirectory() / "Yorune-1.2.0.pkg";
  EXPECT_TRUE(arguments.ends_with("\n" + installed.string() + "\n")) << arguments;
  EXPECT_TRUE(updater->lastWorkDirectory()->filename().string().starts_with("YoruneUpdate-"));
  // 13 is the length of "YoruneUpdate-"; the 36 characters after it set one pass's folder apart
  // from another's.
  EXPECT_EQ(updater->lastWorkDirectory()->filename().string().size(), 13u + 36u);
  EXPECT_TRUE(workDirectoriesGone());
  // The version in the user agent is the installed 1.0.0, not the 1.2.0 on offer.
  EXPECT_EQ(server.requests().front().userAgent, "Yorune/1.0.0 (macOS)");
}

// One way for a pass to go wrong. `arrange` changes the finished fixture before the updater is
// created, and `earlierLines` holds the beginnings of the log lines expected before the closing
// failure line. An absent failure is checked in the same way as cancelled.
struct FaultRow {
  const char* name;
  std::function<void(UpdaterPassTests&)> arrange;
  std::optional<UpdateFailure> failure;
  std::vector<std::string> earlierLines;
};

// googletest finds this by argument-dependent lookup and prints the row's name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const FaultRow& row, std::ostream* stream) { *stream << row.name; }

class UpdaterFaultTests : public UpdaterPassTests,
                          public ::testing::WithParamInterface<FaultRow> {};

TEST_P(UpdaterFaultTests, EndsWithItsFailureAlertAndLogAndLeavesNothing) {
  const FaultRow& row = GetParam();
  row.arrange(*this);
  const auto updater = makeUpdater(installedVersion);
  updater->run();
  // The last alert is the one to check: a pass that fails early shows only the failure, while one
  // that fails after the confirmation has that alert before it.
  if (row.failure && *row.failure != UpdateFailure::cancelled) {
    ASSERT_FALSE(alerts.alerts.empty());
    const auto& alert = alerts.alerts.back();
    EXPECT_EQ(alert.style, platform::Alert::Style::warning);
    EXPECT_EQ(alert.messageText, "更新できませんでした");
    EXPECT_EQ(alert.informativeText, informativeText(*row.failure));
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"ダウンロードページを開く", "閉じる"}));
    std::vector<std::string> expected = row.earlierLines;
    expected.push_back("更新できませんでした: " + std::string(name(*row.failure)));
    const auto lines = messages();
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Only the beginning is compared, since a line may go on with details that vary, such as the
      // reason a connection failed.
      EXPECT_TRUE(lines[i].starts_with(expected[i])) << lines[i];
    }
  } else {
    // Cancelled: silent. Only the confirmation was shown.
    EXPECT_EQ(alerts.alerts.size(), 1u);
    EXPECT_TRUE(log.records().empty());
  }
  EXPECT_FALSE(panel.visible);
  EXPECT_TRUE(workDirectoriesGone());
  // Holds for the two installer rows as well, because they swap in scripts that do not write this
  // file. In the other rows the pass must end before the installer is started.
  EXPECT_FALSE(std::filesystem::exists(installerArguments));
}

// Beginnings of log lines that precede the failure line. A row adds the detail it expects, or
// nothing where the rest may vary.
const std::string kTransport = "最新のバージョンの知らせを取れませんでした: ";
const std::string kSignature = "配布物の署名を確かめられませんでした: ";

// Each row's name becomes part of a test name, so it must be unique and made of ASCII letters,
// digits or underscores. The rows expecting cancelled take the silent branch of the test.
INSTANTIATE_TEST_SUITE_P(
    FaultTable, UpdaterFaultTests,
    ::testing::Values(
        FaultRow{
            "ManifestNotJSON",
            [](UpdaterPassTests& t) { t.server.route("/manifest.json", Route::text("<html>")); },
            UpdateFailure::unreadable,
            {}},
        FaultRow{
            "Manifest404",
            [](UpdaterPassTests& t) { t.server.route("/manifest.json", Route::text("", 404)); },
            UpdateFailure::unreadable,
            {}},
        FaultRow{"ManifestOneByteOver",
                 [](UpdaterPassTests& t) {
                   std::string text = manifestText(t.digest);
                   // 262145 is 256 KiB plus one byte. Spaces after the closing brace keep the JSON
                   // valid, so only its size can make it fail.
                   text.resize(262145, ' ');
                   t.server.route("/manifest.json", Route::text(text));
                 },
                 UpdateFailure::tooLarge,
                 {}},
        FaultRow{"ManifestUnreachable",
                 [](UpdaterPassTests& t) {
                   // Nothing listens on this port, so no answer arrives at all. That is a network
                   // failure with a transport line in the log, unlike the 404 above, which is an
                   // answer and ends as unreadable.
                   t.configuration.manifestURL =
                       "https://127.0.0.1:" +
                       std::to_string(yorune::testing::unusedLoopbackPort()) + "/manifest.json";
                 },
                 UpdateFailure::network,
                 {kTransport}},
        FaultRow{"ManifestStalled",
                 [](UpdaterPassTests& t) {
                   Route stalled = Route::text(manifestText(t.digest));
                   // The answer starts and then goes quiet after 10 bytes, so it is the request
                   // timeout that has to end the pass. The shorter timeout below keeps the wait
                   // small.
                   stalled.stallAfter = 10;
                   t.server.route("/manifest.json", stalled);
                   t.configuration.requestTimeout = 1;
                 },
                 UpdateFailure::network,
                 {kTransport}},
        FaultRow{"NoMacPackage",
                 [](UpdaterPassTests& t) {
                   // The manifest is well formed and names a package, but only under the "windows"
                   // key.
                   t.server.route("/manifest.json", Route::text(manifestText(t.digest, "windows")));
                 },
                 UpdateFailure::noPackage,
                 {}},
        FaultRow{"Package404",
                 [](UpdaterPassTests& t) { t.server.route(kPackagePath, Route::text("", 404)); },
                 UpdateFailure::noPackage,
                 {}},
        FaultRow{"PackageAnnouncedTooLarge",
                 [](UpdaterPassTests& t) {
                   // The package is 300 * 1024 = 307200 bytes, so the limit becomes 307199 and is
                   // passed by a single byte.
                   t.configuration.maximumPackageBytes =
                       static_cast<std::int64_t>(t.package.size()) - 1;
                 },
                 UpdateFailure::tooLarge,
                 {}},
        FaultRow{"NoTeam",
                 [](UpdaterPassTests& t) {
                   // Static because the configuration keeps its address: a plain local would be
                   // gone when arrange returns, before the updater runs.
                   static const FixedSignature unsigned_(std::nullopt);
                   t.configuration.codeSignature = &unsigned_;
                   t.server.route(kPackagePath, Route::text("never asked for", 500));
                 },
                 UpdateFailure::unsignedApp,
                 {}},
        FaultRow{"NoInstalledVersion",
                 [](UpdaterPassTests& t) { t.installedVersion = ""; },
                 UpdateFailure::unreadable,
                 {}},
        FaultRow{"BadInstalledVersion",
                 [](UpdaterPassTests& t) { t.installedVersion = "1.2"; },
                 UpdateFailure::unreadable,
                 {}},
        FaultRow{"WrongDigest",
                 [](UpdaterPassTests& t) {
                   // 64 hex digits have the right form for a SHA-256, so the manifest is accepted
                   // and the package downloaded; only the comparison with the real digest fails.
                   t.server.route("/manifest.json",
                                  Route::text(manifestText(std::string(64, 'a'))));
                 },
                 UpdateFailure::digestMismatch,
                 {}},
        FaultRow{"AssessmentExits3",
                 [](UpdaterPassTests& t) {
                   // The status in the expected log line is the script's own exit code.
                   t.configuration.spctl = t.tools.script("spctl3", "echo rejected >&2; exit 3");
                 },
                 UpdateFailure::signature,
                 {kSignature + "status=3 timedOut=false"}},
        FaultRow{"AssessmentOtherTeam",
                 [](UpdaterPassTests& t) {
                   // The tool exits 0 and reports a notarised package, but the origin names
                   // OTHER12345 while the app's own team is TEAM123456. Acceptance alone must not
                   // be enough, hence status=0 in the log line of a failure.
                   t.configuration.spctl =
                       t.tools.script("spctlOther", testing::acceptingSpctl("OTHER12345"));
                 },
                 UpdateFailure::signature,
                 {kSignature + "status=0 timedOut=false"}},
        FaultRow{"AssessmentPastItsLimit",
                 [](UpdaterPassTests& t) {
                   // Never ends by itself, so the time limit set below has to stop it. The
                   // expected status 15 is the number of SIGTERM.
                   t.configuration.spctl =
                       t.tools.script("spctlForever", "while :; do sleep 0.1; done");
                   t.configuration.verificationTimeout = 1;
                 },
                 UpdateFailure::signature,
                 {kSignature + "status=15 timedOut=true"}},
        FaultRow{"InstallerCancelled",
                 [](UpdaterPassTests& t) {
                   // Both this row and the next exit with 1, so the status cannot tell them apart.
                   // The -128 in the error output is what makes this one a cancellation, with no
                   // alert and no log line.
                   t.configuration.osascript = t.tools.script(
                       "osascriptCancel", "echo 'User canceled. (-128)' >&2; exit 1");
                 },
                 UpdateFailure::cancelled,
                 {}},
        FaultRow{"InstallerFailed",
                 [](UpdaterPassTests& t) {
                   // The same exit status without -128 counts as a real failure, and the status is
                   // logged before the failure line.
                   t.configuration.osascript =
                       t.tools.script("osascriptFail", "echo failed >&2; exit 1");
                 },
                 UpdateFailure::installFailed,
                 {"インストールに失敗しました: status=1 timedOut=false"}},
        FaultRow{"CancelDuringThePercentage",
                 [](UpdaterPassTests& t) {
                   Route slow = Route::text(t.package);
                   slow.chunkSize = 16 * 1024;
                   // The body stops at 64 of 300 KiB, after some percentages could be shown but
                   // long before the end, so the download cannot complete ahead of the cancel.
                   slow.stallAfter = 64 * 1024;
                   t.server.route(kPackagePath, slow);
                   // The panel calls this from inside setCancelButtonHidden(false), so the press
                   // reaches the updater while it is still in its own call to the panel. The
                   // prefix ends in a space and so matches only once a percentage is shown.
                   t.panel.onCancelOffered = [&t](const std::string& label) {
                     if (label.starts_with("ダウンロード中… ")) t.panel.pressCancel();
                   };
                 },
                 UpdateFailure::cancelled,
                 {}},
        FaultRow{"CancelBeforeTheDownloadStarts",
                 [](UpdaterPassTests& t) {
                   // Compares the whole label, so the press comes while no percentage has been
                   // shown yet.
                   t.panel.onCancelOffered = [&t](const std::string& label) {
                     if (label == "ダウンロード中…") t.panel.pressCancel();
                   };
                 },
                 UpdateFailure::cancelled,
                 {}},
        FaultRow{"WorkDirectoryCannotBeCreated",
                 [](UpdaterPassTests& t) {
                   // A plain file stands where the temporary folder should be, so no directory can
                   // be made beneath it.
                   const auto file = t.tools.trace("not a folder");
                   platform::testing::writeFile(file, "x");
                   t.configuration.temporaryDirectory = file;
                 },
                 UpdateFailure::installFailed,
                 {}}),
    [](const ::testing::TestParamInfo<FaultRow>& info) { return std::string(info.param.name); });

// Runs two passes against one server. The single manifest request counted at the end belongs to
// the second pass, as the first must stop before asking for anything; the second stops once it
// finds no team, before the package and the assessment.
TEST_F(UpdaterPassTests, NoVersionSendsNoRequestAndNoTeamAsksForNoPackage) {
  makeUpdater("")->run();
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(panel.labels.empty() || panel.labels == std::vector<std::string>{""});
  const FixedSignature unsigned_(std::nullopt);
  configuration.codeSignature = &unsigned_;
  makeUpdater()->run();
  EXPECT_EQ(requestsFor("/manifest.json"), 1u);
  EXPECT_EQ(requestsFor(kPackagePath), 0u);
  EXPECT_FALSE(std::filesystem::exists(spctlRan));
}

// Covers an equal version and an installed one that is newer than the offer (1.5.0 against 1.4.0).
// The text must name the installed version, and the empty "files" must not turn the pass into a
// noPackage failure.
TEST_F(UpdaterPassTests, UpToDateShowsTheInstalledVersion) {
  for (const auto& [installed, manifest] :
       std::vector<std::pair<std::string, std::string>>{{"1.2.0", "1.2.0"}, {"1.5.0", "1.4.0"}}) {
    SCOPED_TRACE(installed);
    // Alerts pile up in the fixture across passes, so they are cleared for each pair. The log is
    // not, so the check after the loop covers both passes.
    alerts.alerts.clear();
    server.route("/manifest.json",
                 Route::text(R"({"version": ")" + manifest + R"(", "files": {}})"));
    makeUpdater(installed)->run();
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(alerts.alerts[0].messageText, "最新のバージョンです");
    EXPECT_EQ(alerts.alerts[0].informativeText,
              "Yorune IME v" + installed + " は最新のバージョンです。");
    EXPECT_TRUE(alerts.alerts[0].buttons.empty());
  }
  EXPECT_TRUE(log.records().empty());
  EXPECT_EQ(requestsFor(kPackagePath), 0u);
}

TEST_F(UpdaterPassTests, LaterEndsThePassWithoutAFolderOrAPackageRequest) {
  // Index 1 is あとで, the second button of the confirmation.
  alerts.answers = {1};
  bool folderSeen = false;
  // Looks while the alert is up, because a folder that was made early and removed again would not
  // show after the pass.
  alerts.onAlert = [&](const platform::Alert&) { folderSeen = !workDirectoriesGone(); };
  makeUpdater()->run();
  EXPECT_FALSE(folderSeen);
  EXPECT_EQ(alerts.alerts.size(), 1u);
  EXPECT_TRUE(log.records().empty());
  EXPECT_EQ(requestsFor(kPackagePath), 0u);
  EXPECT_TRUE(workDirectoriesGone());
}

// Compares the names only, as both folders have been removed by then.
TEST_F(UpdaterPassTests, EachPassUsesItsOwnWorkDirectory) {
  const auto updater = makeUpdater();
  updater->run();
  const auto first = updater->lastWorkDirectory();
  updater->run();
  ASSERT_TRUE(first && updater->lastWorkDirectory());
  EXPECT_NE(*first, *updater->lastWorkDirectory());
}

TEST_F(UpdaterPassTests, TheFailureAlertsFirstButtonOpensTheReleasePage) {
  // With no manifest there is no confirmation, so the one scripted answer goes to the failure
  // alert.
  server.route("/manifest.json", Route::text("", 404));
  alerts.answers = {0};
  makeUpdater()->run();
  EXPECT_EQ(workspace.opened, std::vector<std::string>{kReleasePage});
  alerts.answers = {1};
  makeUpdater()->run();
  EXPECT_EQ(workspace.opened.size(), 1u);
  // The workspace records whatever it is asked to open, so an unchanged count shows that a
  // malformed address never gets that far.
  configuration.latestReleaseURL = "not a url";
  alerts.answers = {0};
  makeUpdater()->run();
  EXPECT_EQ(workspace.opened.size(), 1u);
}

}  // namespace
}  // namespace yorune::updater
