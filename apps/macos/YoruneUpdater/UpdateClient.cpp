/*
 * Fetches the update manifest into memory and the package into a file, both through
 * platform::Network::perform with a handler that can refuse what arrives. UpdateClient::manifest
 * fetches on a background thread and logs a transport error once back from it.
 * PackageDownload::run holds its thread until the transfer ends, while cancel may come from
 * another; they meet in state_, which keeps the failure, the task and the promise under one lock.
 * The body goes to a temporary file beside the destination, and finish renames it into place only
 * after the size checks.
 */
#include "YoruneUpdater/UpdateClient.h"

#include <cerrno>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Await.h"
#include "Platform/FileManager.h"
#include "YoruneUpdater/UpdaterIdentity.h"

namespace yorune::updater {

namespace {

// A transport error met off the main thread; its text is logged once back on it.
struct TransportError {
  std::string text;
};

// Drops CR, LF and NUL so that a version text cannot break the header line: "1.2\r\n" gives
// "Yorune/1.2 (macOS)".
std::string userAgentFor(std::string_view version) {
  std::string agent = "Yorune/";
  for (const char c : version) {
    if (c != '\r' && c != '\n' && c != '\0') agent.push_back(c);
  }
  agent += " (macOS)";
  return agent;
}

// Collects the body in memory. The size is tested before appending, so `body` never exceeds the
// limit; on refusal `failure` holds the reason for fetchManifest.
class ManifestReceiver final : public platform::Network::TransferHandler {
 public:
  bool didReceive(const platform::Network::Response& response, std::string_view bytes) override {
    if (response.status != 200) {
      failure = UpdateFailure::unreadable;
      return false;
    }
    if (body.size() + bytes.size() >
        static_cast<std::size_t>(DefaultSettings::maximumUpdateManifestBytes)) {
      failure = UpdateFailure::tooLarge;
      return false;
    }
    body.append(bytes);
    return true;
  }

  std::string body;
  std::optional<UpdateFailure> failure;
};

UpdateManifest fetchManifest(const UpdateClient::Configuration& configuration,
                             const std::string& userAgent) {
  const platform::Network::Request request{configuration.manifestURL, userAgent,
                                           configuration.requestTimeout};
  const platform::Network::SessionConfiguration session{configuration.resourceTimeout,
                                                        configuration.certificateAuthorityFile};
  ManifestReceiver receiver;
  const auto result = platform::Network::perform(request, session, receiver);
  // The receiver's own reason comes first; otherwise a transfer it refused could be taken for a
  // transport error.
  if (receiver.failure) fail(*receiver.failure);
  if (result.outcome != platform::Network::TransferResult::Outcome::completed) {
    throw TransportError{result.errorText};
  }
  // Covers a completed transfer for which didReceive recorded nothing, such as one without a body.
  if (result.status != 200) fail(UpdateFailure::unreadable);
  try {
    return UpdateManifest::decode(receiver.body);
  } catch (const CodedError<UpdateManifestError>&) {
    fail(UpdateFailure::unreadable);
  }
}

// write may take fewer bytes than asked: if it takes 4 of 10, the loop goes on with the remaining
// 6. False means an error other than an interruption, and part of the bytes may already be in the
// file.
bool writeAll(int file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(file, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

}  // namespace

// The three failures of checking the file share one text, and a cancellation has none. The last
// return serves only a value outside the enumerators.
std::string_view informativeText(UpdateFailure failure) {
  switch (failure) {
    case UpdateFailure::network:
      return "サーバーに接続できませんでした。ネットワーク接続を確認してください。";
    case UpdateFailure::unreadable:
      return "最新バージョンの情報を取得できませんでした。";
    case UpdateFailure::noPackage:
      return "macOS 用のパッケージが見つかりませんでした。";
    case UpdateFailure::tooLarge:
    case UpdateFailure::digestMismatch:
    case UpdateFailure::signature:
      return "ダウンロードしたファイルを検証できませんでした。";
    case UpdateFailure::unsignedApp:
      return "署名のないアプリのため、自動更新できません。";
    case UpdateFailure::installFailed:
      return "インストールに失敗しました。";
    case UpdateFailure::cancelled:
      return "";
  }
  return "";
}

UpdateClient::UpdateClient(std::string_view version)
    : UpdateClient(version, platform::systemLog(), Configuration()) {}

UpdateClient::UpdateClient(std::string_view version, platform::LogSink& log,
                           Configuration configuration)
    : userAgent(userAgentFor(version)),
      logger(UpdaterIdentity::subsystem(), "update", log),
      configuration_(std::move(configuration)) {}

UpdateManifest UpdateClient::manifest() const {
  // An unusable address fails here, before any thread or request is started.
  if (!platform::Network::isURL(configuration_.manifestURL)) fail(UpdateFailure::unreadable);
  try {
    return platform::awaitBackground([this] { return fetchManifest(configuration_, userAgent); });
  } catch (const TransportError& error) {
    logger.log("最新のバージョンの知らせを取れませんでした: %{public}s", error.text);
    fail(UpdateFailure::network);
  }
}

PackageDownload::PackageDownload(std::filesystem::path destination, std::int64_t maximumBytes,
                                 std::function<void(double)> progress)
    : destination(std::move(destination)),
      maximumBytes(maximumBytes),
      progress(std::move(progress)) {}

// Keeps the first failure, so a consequence never hides its cause: after `tooLarge`, a later
// `network` changes nothing.
void PackageDownload::record(UpdateFailure failure) {
  state_.withLock([failure](State& state) {
    if (!state.failure) state.failure = failure;
  });
}

// Unlike record, this overwrites an earlier failure, so a cancellation wins. The failure is set
// before the task is told, so the transfer can stop without giving a reason. The task is copied
// out and cancelled after the lock is released; the shared pointer keeps it alive even if run
// drops its own meanwhile.
void PackageDownload::cancel() {
  const std::shared_ptr<Task> task = state_.withLock([](State& state) {
    state.failure = UpdateFailure::cancelled;
    return state.task;
  });
  if (task) task->cancel();
}

namespace {

// Writes the body to `file_`, which it does not close. It holds references to the progress action
// and the cancel flag, so it must not outlive the run call that creates it.
class PackageReceiver final : public platform::Network::TransferHandler {
 public:
  using Record = std::function<void(UpdateFailure)>;

  PackageReceiver(int file, std::int64_t maximumBytes, const std::function<void(double)>& progress,
                  std::atomic<bool>& cancelled, Record record)
      : file_(file),
        maximumBytes_(maximumBytes),
        progress_(progress),
        cancelled_(cancelled),
        record_(std::move(record)) {}

  bool didReceive(const platform::Network::Response& response, std::string_view bytes) override {
    if (cancelled_) return false;
    if (response.status != 200) {
      record_(UpdateFailure::noPackage);
      return false;
    }
    const auto size = static_cast<std::int64_t>(bytes.size());
    // An announced length above the limit is refused before a byte is written. The second test
    // subtracts because `written` never passes the limit, so nothing can overflow: with a limit of
    // 100 and 90 written, 10 more bytes pass and 11 do not.
    if (maximumBytes_ < response.expectedLength || maximumBytes_ - written < size) {
      record_(UpdateFailure::tooLarge);
      // Makes shouldContinue answer false as well.
      cancelled_ = true;
      return false;
    }
    if (!writeAll(file_, bytes)) {
      record_(UpdateFailure::network);
      return false;
    }
    written += size;
    // Without a positive announced length there is no fraction to compute, so no progress is
    // reported.
    if (response.expectedLength > 0 && progress_) {
      progress_(static_cast<double>(written) / static_cast<double>(response.expectedLength));
    }
    return true;
  }

  bool shouldContinue() override { return !cancelled_; }

  std::int64_t written = 0;

 private:
  int file_;
  std::int64_t maximumBytes_;
  const std::function<void(double)>& progress_;
  std::atomic<bool>& cancelled_;
  Record record_;
};

}  // namespace

// Called while `file` is still open, so the size comes from the very file written and not from
// whatever the name points to. Both that size and the receiver's count must be within the limit
// before the old destination is removed. The temporary lies in the same directory, which lets
// rename move it without copying.
void PackageDownload::finish(const std::filesystem::path& temporary, int file,
                             std::int64_t written) {
  struct stat status {};
  if (::fstat(file, &status) != 0) {
    record(UpdateFailure::network);
    return;
  }
  if (static_cast<std::int64_t>(status.st_size) > maximumBytes || written > maximumBytes) {
    record(UpdateFailure::tooLarge);
    return;
  }
  platform::FileManager::removeItem(destination);
  if (::rename(temporary.c_str(), destination.c_str()) != 0) record(UpdateFailure::network);
}

void PackageDownload::run(const platform::Network::Request& request,
                          const platform::Network::SessionConfiguration& configuration) {
  auto task = std::make_shared<Task>();
  std::promise<void> promise;
  std::future<void> completion = promise.get_future();
  // Storing the task and reading the failure under one lock means no cancel is lost: an earlier
  // one has left its failure to be seen here, and a later one finds the task.
  const bool cancelledEarly = state_.withLock([&](State& state) {
    state.continuation = std::move(promise);
    state.task = task;
    return state.failure == UpdateFailure::cancelled;
  });
  if (cancelledEarly) task->cancel();

  // A name of its own beside the destination, created only for this body: whatever already
  // lies there (a link included) is never written through.
  std::filesystem::path temporary = destination;
  temporary += ".download";
  const int file =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  bool transportFailed = false;
  if (file < 0) {
    record(UpdateFailure::network);
  } else if (!task->cancelled) {
    PackageReceiver receiver(file, maximumBytes, progress, task->cancelled,
                             [this](UpdateFailure failure) { record(failure); });
    const auto result = platform::Network::perform(request, configuration, receiver);
    if (result.outcome == platform::Network::TransferResult::Outcome::completed) {
      if (result.status != 200) {
        record(UpdateFailure::noPackage);
      } else {
        finish(temporary, file, receiver.written);
      }
    } else {
      transportFailed = true;
    }
  } else {
    // Cancelled before the transfer began; the recorded failure decides the result below, not this
    // flag.
    transportFailed = true;
  }
  // Only a file this call created is unlinked; when open failed, the name may belong to something
  // else. After a successful rename the name is already gone and unlink does nothing.
  if (file >= 0) {
    ::close(file);
    ::unlink(temporary.c_str());
  }

  // The transfer has ended: the continuation is taken once, under the lock, and resumed after.
  auto [continuation, failure] = state_.withLock([](State& state) {
    std::optional<std::promise<void>> taken = std::move(state.continuation);
    state.continuation.reset();
    state.task.reset();
    return std::pair(std::move(taken), state.failure);
  });
  if (continuation) {
    // A recorded failure outranks the transport's, since refusing or cancelling is itself what may
    // have ended the transfer early. `network` is left for a transfer that broke off without a
    // recorded reason.
    if (failure) {
      continuation->set_exception(std::make_exception_ptr(UpdateError(*failure)));
    } else if (transportFailed) {
      continuation->set_exception(std::make_exception_ptr(UpdateError(UpdateFailure::network)));
    } else {
      continuation->set_value();
    }
  }
  // The promise has been settled above, so this does not wait; it throws the stored UpdateError to
  // the caller or returns.
  completion.get();
}

}  // namespace yorune::updater
