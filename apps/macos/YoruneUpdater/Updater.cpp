/*
 * Carries one update pass from the version check to the installed package. `run` picks a work
 * directory, hands it to `update` and turns an `UpdateError` into a log line and an alert;
 * `update` goes straight down its steps, and a step that fails throws. The transfer runs on a
 * background thread and posts back to the main queue, so `cancelled_` and `download_` are touched
 * on the main thread alone and need no lock. The work directory is removed after success, refusal
 * and failure alike.
 */
#include "YoruneUpdater/Updater.h"

#include <cmath>

#include "YoruneDomain/Support/Text.h"

#include "Platform/Await.h"
#include "Platform/FileManager.h"
#include "Platform/MainQueue.h"
#include "Platform/Network.h"
#include "Platform/UUID.h"
#include "YoruneUpdater/UpdaterIdentity.h"

namespace yorune::updater {

namespace {

platform::Logger updateLogger(platform::LogSink& log) {
  return platform::Logger(UpdaterIdentity::subsystem(), "update", log);
}

// A note's body with "### " dropped at the start of each line; only a bare line feed splits,
// a carriage return and line feed pair being one character.
std::string noteBody(std::string_view notes) {
  std::string body;
  std::size_t start = 0;
  while (true) {
    std::size_t end = start;
    // The test for `end == 0` keeps the look-back inside the text. "### A\n### B" gives "A\nB",
    // while "### A\r\n### B" counts as one line and gives "A\r\n### B".
    while (end < notes.size() && !(notes[end] == '\n' && (end == 0 || notes[end - 1] != '\r'))) {
      ++end;
    }
    const std::string_view line = notes.substr(start, end - start);
    body += text::hasPrefix(line, "### ") ? text::dropFirst(line, 4) : line;
    // The last line ends at the text's end, not at a line feed, so none is added; a trailing line
    // feed in the notes leaves one empty last line and is kept.
    if (end >= notes.size()) return body;
    body.push_back('\n');
    start = end + 1;
  }
}

}  // namespace

// The updater must be owned by a shared pointer: `weak_from_this` gives an empty pointer
// otherwise, and cancels and progress reports would be dropped silently.
std::shared_ptr<Updater> Updater::create(std::string_view version, Services services,
                                         Configuration configuration) {
  return std::make_shared<Updater>(version, services, std::move(configuration));
}

// Members are initialised in the order the class declares them, so `configuration` may be moved
// from only once the client, verifier and installer have read it. `codeSignature` is dereferenced
// here and must not be null.
Updater::Updater(std::string_view version, Services services, Configuration configuration)
    : installedVersion(ReleaseVersion::from(version)),
      client(version, services.log,
             {.manifestURL = configuration.manifestURL,
              .resourceTimeout = configuration.manifestTimeout,
              .requestTimeout = configuration.requestTimeout,
              .certificateAuthorityFile = configuration.certificateAuthorityFile}),
      verifier(updateLogger(services.log), *configuration.codeSignature,
               {.spctl = configuration.spctl, .timeout = configuration.verificationTimeout}),
      installer(updateLogger(services.log),
                {.osascript = configuration.osascript, .timeout = configuration.installTimeout}),
      progress(services.panel, services.application, UpdaterIdentity::displayName()),
      services_(services),
      configuration_(std::move(configuration)),
      logger_(updateLogger(services.log)) {}

void Updater::run() {
  const auto temporary = configuration_.temporaryDirectory
                             ? configuration_.temporaryDirectory
                             : platform::FileManager::temporaryDirectory();
  std::optional<std::filesystem::path> directory;
  // A random name gives each pass a directory of its own. Without a temporary directory the pass
  // still starts, and fails only when it needs somewhere to download to.
  if (temporary) directory = *temporary / ("YoruneUpdate-" + platform::UUID::random().uuidString());
  lastWorkDirectory_ = directory;
  try {
    update(directory);
  } catch (const UpdateError& error) {
    progress.hide();
    // A cancel is the user's own choice, so it is neither logged nor shown.
    if (error.code() != UpdateFailure::cancelled) {
      logger_.log("更新できませんでした: %{public}s", name(error.code()));
      showFailure(error.code());
    }
  }
  if (directory) platform::FileManager::removeItem(*directory);
}

void Updater::update(const std::optional<std::filesystem::path>& directory) {
  // Without a parsed installed version there is nothing to compare with, so the pass stops before
  // any request.
  if (!installedVersion) fail(UpdateFailure::unreadable);
  progress.show("更新を確認中…", std::nullopt, nullptr);
  const UpdateManifest manifest = client.manifest();
  // An installed version equal to or newer than the published one counts as current: 1.3.0 is
  // never offered 1.2.0.
  if (!(*installedVersion < manifest.version)) {
    progress.hide();
    showPlainAlert("最新のバージョンです",
                   "Yorune IME v" + installedVersion->description() + " は最新のバージョンです。");
    return;
  }
  // Looked up before asking, so the user is not offered an update that has no package for this
  // platform.
  const auto package = manifest.package(UpdatePlatform::macos, configuration_.downloadBaseURL);
  if (!package) fail(UpdateFailure::noPackage);
  progress.hide();
  if (!confirm(manifest.version, *installedVersion, manifest.notes(*installedVersion))) return;
  // The package is later verified against this team, so an app that has none stops before anything
  // is downloaded.
  const auto team = verifier.ownTeamIdentifier();
  if (!team) fail(UpdateFailure::unsignedApp);
  // The order matters: `directory` is dereferenced only when it is set, and every later use relies
  // on this check.
  if (!directory || platform::FileManager::createPrivateDirectory(*directory)) {
    fail(UpdateFailure::installFailed);
  }
  progress.show("ダウンロード中…", 0.0, cancelHandler());

  const std::filesystem::path destination = *directory / package->fileName;
  const std::weak_ptr<Updater> weak = weak_from_this();
  platform::MainQueue& queue = platform::MainQueue::main();
  const platform::Network::Request request{package->url, client.userAgent,
                                           configuration_.requestTimeout};
  const platform::Network::SessionConfiguration session{configuration_.downloadTimeout,
                                                        configuration_.certificateAuthorityFile};
  const std::int64_t maximumBytes = configuration_.maximumPackageBytes;
  // Progress reports and the download's end reach the main thread through the one queue, in
  // order, so no report can arrive after the pass has moved on to verifying.
  platform::awaitBackground([&, weak] {
    // The callback runs on the transfer's thread, so it only posts the fraction; the panel is
    // touched on the main thread.
    auto download = std::make_shared<PackageDownload>(destination, maximumBytes,
                                                      [weak, &queue](double fraction) {
                                                        queue.post([weak, fraction] {
                                                          if (auto updater = weak.lock()) {
                                                            updater->showDownloadProgress(fraction);
                                                          }
                                                        });
                                                      });
    // Posted before the transfer starts, so the main thread learns which download to stop. A
    // cancel pressed before this block runs found no `download_` and left only the flag, which is
    // passed on here.
    queue.post([weak, download] {
      auto updater = weak.lock();
      if (!updater) return;
      updater->download_ = download;
      if (updater->cancelled_) download->cancel();
    });
    download->run(request, session);
  });
  // Catches a cancel that came too late to stop the transfer: a package that arrived complete is
  // still not installed.
  if (cancelled_) fail(UpdateFailure::cancelled);

  // From here on the panel gets no cancel handler, and `cancelled_` is not read again in this
  // pass.
  progress.show("検証中…", std::nullopt, nullptr);
  // Must come before the install. No result is checked here, so a rejected package can stop the
  // pass only by an exception.
  verifier.verify(destination, package->sha256, *team);
  progress.show("インストール中…", std::nullopt, nullptr);
  installer.install(destination);
  progress.hide();
  const std::string version = manifest.version.description();
  logger_.log("v%{public}s に更新しました", version);
  showPlainAlert("Yorune IME v" + version + " に更新しました", "ログアウト後に有効になります。");
}

std::function<void()> Updater::cancelHandler() {
  // Holds the updater weakly, since the handler goes to a window the updater itself owns; a shared
  // pointer there could keep both alive.
  return [weak = weak_from_this()] {
    if (auto updater = weak.lock()) updater->cancel();
  };
}

void Updater::cancel() {
  // Set even when no download is stored yet, so that `update` can pass it on. It is never reset,
  // so it also holds for later passes of the same updater.
  cancelled_ = true;
  if (download_) download_->cancel();
}

void Updater::showDownloadProgress(double fraction) {
  // Reports queued before the cancel can still arrive after it; they must not bring the progress
  // display back.
  if (cancelled_) return;
  progress.show(downloadProgressText(fraction), fraction, cancelHandler());
}

std::string Updater::downloadProgressText(double fraction) {
  // Rounding down keeps 100 for a finished transfer: 0.456 becomes 45.6 and shows 45.
  const auto percent = static_cast<std::int64_t>(std::floor(fraction * 100));
  return "ダウンロード中… " + std::to_string(percent) + "%";
}

bool Updater::confirm(const ReleaseVersion& version, const ReleaseVersion& current,
                      std::span<const ReleaseNote> notes) {
  platform::Alert alert;
  alert.messageText = "Yorune IME v" + version.description() + " が利用可能です";
  alert.informativeText = "現在のバージョン: v" + current.description() +
                          "\nダウンロードしてインストールしますか？インストールには管理者の"
                          "パスワードが必要です。";
  alert.buttons = {"更新する", "あとで"};
  if (!notes.empty()) alert.accessoryView = notesView(notes);
  services_.application.activate();
  // The result is the button's index in `buttons`, so "更新する" must stay first; any other answer
  // declines.
  return services_.alerts.runModal(alert) == 0;
}

platform::AccessoryTextView Updater::notesView(std::span<const ReleaseNote> notes) {
  platform::AccessoryTextView view;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    if (i > 0) view.text += "\n\n";
    view.text += "v" + notes[i].version.description() + " (" + notes[i].date + ")\n\n" +
                 noteBody(notes[i].notes);
  }
  view.fontSize = platform::Font::smallSystemFontSize;
  view.isEditable = false;
  view.textContainerInset = view.fontSize / 2;
  view.hasVerticalScroller = true;
  view.hasBezelBorder = true;
  const double lineHeight = platform::Font::boundingRectHeight(view.fontSize);
  // Sized in line heights to follow the font: a line height of 14 gives 280 by 168.
  view.width = 20 * lineHeight;
  view.height = 12 * lineHeight;
  return view;
}

void Updater::showFailure(UpdateFailure failure) {
  platform::Alert alert;
  alert.style = platform::Alert::Style::warning;
  alert.messageText = "更新できませんでした";
  alert.informativeText = std::string(informativeText(failure));
  alert.buttons = {"ダウンロードページを開く", "閉じる"};
  services_.application.activate();
  // Index 0 is the button that opens the download page; any other answer just closes the alert.
  if (services_.alerts.runModal(alert) != 0) return;
  if (platform::Network::isURL(configuration_.latestReleaseURL)) {
    services_.workspace.open(configuration_.latestReleaseURL);
  }
}

void Updater::showPlainAlert(std::string messageText, std::string informativeText) {
  platform::Alert alert;
  alert.messageText = std::move(messageText);
  alert.informativeText = std::move(informativeText);
  services_.application.activate();
  services_.alerts.runModal(alert);
}

void UpdaterDelegate::applicationDidFinishLaunching() {
  // Returns only after the pass and its modal alerts are over, so terminating cannot cut an
  // installation short.
  updater_->run();
  application_->terminate();
}

}  // namespace yorune::updater
