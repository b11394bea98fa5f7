/*
 * Runs a small TLS server inside the test process, answering with scripted routes. The constructor
 * builds the certificate and listening socket, then starts an accept thread, which gives each
 * connection a thread of its own. Such a thread reads one request, logs it, looks up its route and
 * sends the answer with the delays or stalls the route asks for. One mutex guards the routes, the
 * request log and the thread list, and an atomic flag tells the threads to stop. The destructor
 * sets that flag and joins the threads before closing the listener and removing the folder.
 */
#include "LoopbackHTTPSServer.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

namespace yorune::testing {

// Owns the TLS context that the connection threads share. As a separate member it is also released
// when the constructor throws after creating the context.
struct LoopbackHTTPSServer::Resources {
  SSL_CTX* context = nullptr;
  ~Resources() {
    if (context != nullptr) SSL_CTX_free(context);
  }
};

namespace {

void require(bool condition, const char* what) {
  if (!condition) throw std::runtime_error(std::string("loopback server: ") + what);
}

void addExtension(X509* certificate, int nid, const std::string& value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // The certificate is passed as both issuer and subject because it signs itself.
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
  require(extension != nullptr, "extension");
  X509_add_ext(certificate, extension, -1);
  // X509_add_ext stores a copy, so this one still has to be freed here.
  X509_EXTENSION_free(extension);
}

// A fresh key and a certificate for it, valid for one day, made in memory for this run only.
SSL_CTX* makeContext(const std::string& subjectAltName, const std::filesystem::path& pemFile) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  require(key != nullptr, "key");
  X509* certificate = X509_new();
  // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
  X509_set_version(certificate, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), static_cast<long>(::getpid()));
  // Starting a minute in the past keeps a handshake made right away inside the validity period,
  // even if the client's clock is slightly behind.
  X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
  X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
  X509_set_pubkey(certificate, key);
  // This pointer refers to the name inside the certificate, so adding an entry changes the
  // certificate directly. The entry must be there before the name is copied to the issuer.
  X509_NAME* name = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("Yorune loopback test"), -1, -1,
                             0);
  X509_set_issuer_name(certificate, name);
  addExtension(certificate, NID_basic_constraints, "critical,CA:TRUE");
  addExtension(certificate, NID_subject_alt_name, subjectAltName);
  // The signature covers the fields set above, so a change after this step would invalidate it.
  require(X509_sign(certificate, key, EVP_sha256()) > 0, "sign");

  FILE* file = std::fopen(pemFile.c_str(), "w");
  require(file != nullptr, "certificate file");
  PEM_write_X509(file, certificate);
  std::fclose(file);

  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  require(context != nullptr, "context");
  require(SSL_CTX_use_certificate(context, certificate) == 1, "use certificate");
  require(SSL_CTX_use_PrivateKey(context, key) == 1, "use key");
  // The context holds its own references to the certificate and key, so the local ones can go.
  X509_free(certificate);
  EVP_PKEY_free(key);
  return context;
}

bool sendAll(SSL* ssl, const char* data, std::size_t size) {
  while (size > 0) {
    // SSL_write takes an int, so one call is capped at 1 MiB and the loop advances by what was
    // really written.
    const int count = SSL_write(ssl, data, static_cast<int>(std::min<std::size_t>(size, 1 << 20)));
    if (count <= 0) return false;
    data += count;
    size -= static_cast<std::size_t>(count);
  }
  return true;
}

// Finds a header by its lower-case name, giving "" when it is absent and the first match when it
// is repeated. The search starts after the first line break, which skips the request line. For
// "GET / HTTP/1.1", then "User-Agent: abc", the name "user-agent" gives "abc".
std::string headerValue(const std::string& head, const std::string& name) {
  std::size_t start = 0;
  while ((start = head.find("\r\n", start)) != std::string::npos) {
    start += 2;
    const std::size_t colon = head.find(':', start);
    const std::size_t end = head.find("\r\n", start);
    // On a line without a colon, the search finds one in a later line or none at all. Either way
    // the line is skipped, and start has already moved past its beginning, so the loop goes on.
    if (colon == std::string::npos || end == std::string::npos || colon > end) continue;
    std::string key = head.substr(start, colon - start);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (key != name) continue;
    std::size_t value = colon + 1;
    while (value < end && head[value] == ' ') ++value;
    return head.substr(value, end - value);
  }
  return "";
}

const char* reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 302:
      return "Found";
    case 304:
      return "Not Modified";
    case 404:
      return "Not Found";
    default:
      return "Status";
  }
}

}  // namespace

LoopbackHTTPSServer::LoopbackHTTPSServer() : LoopbackHTTPSServer(Options()) {}

LoopbackHTTPSServer::LoopbackHTTPSServer(Options options)
    : options_(std::move(options)), resources_(std::make_unique<Resources>()) {
  // A client that leaves mid-body must end the write, not the test process.
  ::signal(SIGPIPE, SIG_IGN);
  std::string pattern = (std::filesystem::temp_directory_path() / "yorune-tls-XXXXXX").string();
  // mkdtemp replaces the X characters in this buffer, so the path is complete only after the call.
  require(::mkdtemp(pattern.data()) != nullptr, "folder");
  folder_ = pattern;
  certificateFile_ = folder_ / "certificate.pem";
  resources_->context = makeContext(options_.subjectAltName, certificateFile_);

  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  require(listener_ >= 0, "socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port, which getsockname reads back below.
  address.sin_port = 0;
  require(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0, "bind");
  require(::listen(listener_, 64) == 0, "listen");
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // The thread starts last because it uses the listener, options and context at once.
  acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackHTTPSServer::~LoopbackHTTPSServer() {
  stopping_ = true;
  // Once the accept thread has ended, nothing can add to connections_, so the swap below takes the
  // whole list.
  if (acceptor_.joinable()) acceptor_.join();
  std::vector<std::thread> connections;
  {
    std::lock_guard lock(mutex_);
    connections.swap(connections_);
  }
  // Joined without the lock, because serve() takes the same mutex and would otherwise deadlock
  // with this thread.
  for (auto& connection : connections) connection.join();
  if (listener_ >= 0) ::close(listener_);
  std::error_code error;
  std::filesystem::remove_all(folder_, error);
}

void LoopbackHTTPSServer::route(const std::string& path, Route route) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(route);
}

std::string LoopbackHTTPSServer::url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<LoopbackHTTPSServer::LoggedRequest> LoopbackHTTPSServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LoopbackHTTPSServer::acceptLoop() {
  const auto end = std::chrono::steady_clock::now() + options_.lifetime;
  int accepted = 0;
  while (!stopping_ && std::chrono::steady_clock::now() < end &&
         accepted < options_.maximumConnections) {
    pollfd descriptor{listener_, POLLIN, 0};
    // The 50 ms wait limits how late the loop notices a stop or the end of its lifetime.
    if (::poll(&descriptor, 1, 50) <= 0) continue;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    ++accepted;
    std::lock_guard lock(mutex_);
    connections_.emplace_back([this, connection] { serve(connection); });
  }
}

void LoopbackHTTPSServer::serve(int connection) {
  // Ten seconds per blocking read or write, so a silent client cannot hold up the destructor's
  // joins forever.
  timeval timeout{10, 0};
  ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  SSL* ssl = SSL_new(resources_->context);
  SSL_set_fd(ssl, connection);
  std::string head;
  bool ready = SSL_accept(ssl) == 1;
  while (ready && head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
    char buffer[4096];
    const int count = SSL_read(ssl, buffer, sizeof buffer);
    if (count <= 0) {
      ready = false;
      break;
    }
    head.append(buffer, static_cast<std::size_t>(count));
  }
  if (ready) {
    // For "GET /feed HTTP/1.1" the path starts at 4 and ends before the next space, giving
    // "/feed". A query string would stay in it, and routes match only the exact text.
    const std::size_t pathStart = head.find(' ') + 1;
    const std::string path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);
    Route route = Route::text("", 404);
    {
      std::lock_guard lock(mutex_);
      requests_.push_back({path, headerValue(head, "user-agent")});
      // The route is copied under the lock, so sending needs no lock and a later route() call
      // affects only later lookups. The body is shared, not duplicated.
      if (const auto found = routes_.find(path); found != routes_.end()) route = found->second;
    }
    const std::string& body = *route.body;
    std::string response = "HTTP/1.1 " + std::to_string(route.status) + " " + reason(route.status) +
                           "\r\nConnection: close\r\n";
    if (!route.location.empty()) response += "Location: " + route.location + "\r\n";
    if (route.length == Route::Length::present) {
      response += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    } else if (route.length == Route::Length::announcingMore) {
      // A 10-byte body announces 1010 bytes, so the client sees the connection end too early.
      response += "Content-Length: " + std::to_string(body.size() + 1000) + "\r\n";
    }
    response += "\r\n";
    bool open = sendAll(ssl, response.data(), response.size());
    // A stall point beyond the body is cut to its size: with 100 bytes, 30 sends 30 and 500 sends
    // all 100 before stalling.
    const std::size_t limit =
        route.stallAfter ? std::min(*route.stallAfter, body.size()) : body.size();
    for (std::size_t sent = 0; open && sent < limit && !stopping_;) {
      if (route.chunkDelay.count() > 0) std::this_thread::sleep_for(route.chunkDelay);
      const std::size_t size = std::min(route.chunkSize, limit - sent);
      open = sendAll(ssl, body.data() + sent, size);
      sent += size;
    }
    if (open && route.stallAfter) {
      // Hold the connection, sending nothing, until the client leaves or the server stops.
      while (!stopping_) {
        pollfd descriptor{connection, POLLIN, 0};
        if (::poll(&descriptor, 1, 50) > 0) {
          char buffer[256];
          if (SSL_read(ssl, buffer, sizeof buffer) <= 0) break;
        }
      }
    } else if (open) {
      // The TLS close alert marks a deliberate end, which matters when no length was announced.
      SSL_shutdown(ssl);
    }
  }
  SSL_free(ssl);
  ::close(connection);
}

std::uint16_t unusedLoopbackPort() {
  const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port stays zero here, so bind picks a free one. The socket never listens.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(probe);
  return ntohs(address.sin_port);
}

void clearProxyEnvironment() {
  for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                           "no_proxy", "NO_PROXY", "HTTP_PROXY"}) {
    ::unsetenv(name);
  }
}

}  // namespace yorune::testing
