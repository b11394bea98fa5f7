#pragma once

// HTTPS transfers for the programs, in place of the system's URL session: one verified
// connection per transfer, nothing kept between transfers.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace yorune::platform::Network {

/// Sets up the transfer library; call once, in `main`, before any other thread starts.
void globalInit();

/// True when the transfer library parses `text` as an absolute URL.
bool isURL(std::string_view text);

/// One request.
struct Request {
  std::string url;
  /// The "User-Agent" header; none is sent when empty.
  std::string userAgent;
  /// Connecting may take this long, and once connected the transfer ends when no byte arrives
  /// for this long (whole seconds, at least one).
  double timeoutInterval = 60.0;
};

/// What every request of a transfer shares.
struct SessionConfiguration {
  /// The longest a whole transfer may take.
  double timeoutIntervalForResource = 7 * 24 * 3600.0;
  /// The certificates to trust in place of the system's trust store; only tests set it.
  std::optional<std::filesystem::path> certificateAuthorityFile;
};

/// The final response as far as it is known when body bytes arrive.
struct Response {
  long status = 0;
  /// The announced length; negative when the server announced none.
  std::int64_t expectedLength = -1;
};

/// Receives a transfer's body and is asked, now and then, also while nothing arrives, whether
/// to go on. Both are called on the transfer's thread.
class TransferHandler {
 public:
  virtual ~TransferHandler() = default;
  /// One chunk of the final response's body; false stops the transfer.
  virtual bool didReceive(const Response& response, std::string_view bytes) = 0;
  /// False stops the transfer.
  virtual bool shouldContinue() { return true; }
};

/// How a transfer ended.
struct TransferResult {
  enum class Outcome {
    /// The whole response arrived.
    completed,
    /// The handler stopped it.
    stopped,
    /// A transport error: connection, TLS, time limit, a refused redirect.
    failed,
  };
  Outcome outcome = Outcome::failed;
  /// The final response's status (0 when none arrived).
  long status = 0;
  /// The transfer library's description of the error, for `failed`.
  std::string errorText;
};

/// Runs one transfer on the calling thread until it ends. Only "https" is spoken, for the first
/// request and every redirect; the peer's certificate and host name are always verified; no
/// cookie, credential file or cache is used.
TransferResult perform(const Request& request, const SessionConfiguration& configuration,
                       TransferHandler& handler);

}  // namespace yorune::platform::Network
