#pragma once

// An HTTPS server on 127.0.0.1 for the updater's tests: a fresh P-256 key and self-signed
// certificate each run, routes with scripted answers, a log of what it was asked, and a bounded
// lifetime. It never listens on any other address.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace yorune::testing {

class LoopbackHTTPSServer {
 public:
  /// How one path answers.
  struct Route {
    enum class Length {
      /// "Content-Length" gives the body's size.
      present,
      /// No length; the body ends when the connection closes.
      absent,
      /// A length larger than the body that is sent.
      announcingMore,
    };

    int status = 200;
    std::shared_ptr<const std::string> body = std::make_shared<const std::string>();
    Length length = Length::present;
    /// A "Location" header, for redirects.
    std::string location;
    /// The body goes out in chunks of this size, each after `chunkDelay`.
    std::size_t chunkSize = 256 * 1024;
    std::chrono::milliseconds chunkDelay{0};
    /// After this many body bytes the server sends nothing more until the client leaves.
    std::optional<std::size_t> stallAfter;

    static Route text(std::string body, int status = 200) {
      Route route;
      route.status = status;
      route.body = std::make_shared<const std::string>(std::move(body));
      return route;
    }
    static Route redirect(std::string location) {
      Route route;
      route.status = 302;
      route.location = std::move(location);
      return route;
    }
  };

  struct LoggedRequest {
    std::string path;
    std::string userAgent;
  };

  struct Options {
    /// The certificate's subjectAltName.
    std::string subjectAltName = "IP:127.0.0.1";
    /// The server stops accepting after this long, or after this many connections.
    std::chrono::seconds lifetime{120};
    int maximumConnections = 500;
  };

  LoopbackHTTPSServer();
  explicit LoopbackHTTPSServer(Options options);
  ~LoopbackHTTPSServer();
  LoopbackHTTPSServer(const LoopbackHTTPSServer&) = delete;
  LoopbackHTTPSServer& operator=(const LoopbackHTTPSServer&) = delete;

  void route(const std::string& path, Route route);

  /// "https://127.0.0.1:<port>" + path.
  std::string url(const std::string& path) const;
  std::uint16_t port() const { return port_; }

  /// The PEM file of the server's certificate, to trust it.
  const std::filesystem::path& certificateFile() const { return certificateFile_; }

  std::vector<LoggedRequest> requests() const;

 private:
  struct Resources;

  void acceptLoop();
  void serve(int connection);

  Options options_;
  std::unique_ptr<Resources> resources_;
  std::filesystem::path folder_;
  std::filesystem::path certificateFile_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_ = false;
  mutable std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::vector<LoggedRequest> requests_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

/// A 127.0.0.1 port on which nothing listens (bound and released at once).
std::uint16_t unusedLoopbackPort();

/// Removes the proxy variables from this process's environment, so transfers go straight to
/// the loopback server.
void clearProxyEnvironment();

}  // namespace yorune::testing
