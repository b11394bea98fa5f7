/*
 * Runs HTTPS transfers on libcurl, each blocking the thread that asks for it. `perform` makes a
 * fresh handle, sets its limits and trust, and lets libcurl call back into `receive` with body
 * bytes and `progress` to ask whether to go on. Both reach the caller's handler through a
 * `Context` on the stack of `perform`, whose `stopped` flag later tells a handler's stop from a
 * transport error.
 */
#include "Platform/Network.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <curl/curl.h>

namespace yorune::platform {

namespace {

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

struct URLDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// Never gives 0, which libcurl takes as no limit for a transfer and as its own default for
// connecting; a zero, negative or non-finite time becomes 1 ms. Fractions round up, 0.0004 s to 1
// ms, and long times are capped at 2147483647, the largest value of a 32-bit `long`.
long milliseconds(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return 1;
  return static_cast<long>(std::min(std::ceil(seconds * 1000.0), 2147483647.0));
}

struct Context {
  CURL* handle = nullptr;
  Network::TransferHandler* handler = nullptr;
  bool stopped = false;
};

std::size_t receive(char* data, std::size_t size, std::size_t count, void* user) {
  auto* context = static_cast<Context*>(user);
  Network::Response response;
  curl_easy_getinfo(context->handle, CURLINFO_RESPONSE_CODE, &response.status);
  curl_off_t length = -1;
  curl_easy_getinfo(context->handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  response.expectedLength = length;
  if (!context->handler->didReceive(response, std::string_view(data, size * count))) {
    // libcurl will report only a write error for this, so the flag is what lets `perform` see that
    // the handler asked for the stop.
    context->stopped = true;
    return CURL_WRITEFUNC_ERROR;
  }
  return size * count;
}

int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* context = static_cast<Context*>(user);
  if (context->handler->shouldContinue()) return 0;
  context->stopped = true;
  return 1;
}

// The trust store the library was built with, named outright so that no variable of the
// environment can put another in its place.
const char* systemCertificateFile() {
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  return info != nullptr && info->cainfo != nullptr ? info->cainfo
                                                    : "/etc/ssl/certs/ca-certificates.crt";
}

const char* systemCertificateFolder() {
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  return info != nullptr ? info->capath : nullptr;
}

}  // namespace

void Network::globalInit() { curl_global_init(CURL_GLOBAL_DEFAULT); }

bool Network::isURL(std::string_view text) {
  const std::unique_ptr<CURLU, URLDeleter> url(curl_url());
  if (!url) return false;
  const std::string copy(text);
  // Without flags a scheme is required, so "example.com/a" fails. A scheme other than "https" can
  // pass here, though `perform` refuses it.
  return curl_url_set(url.get(), CURLUPART_URL, copy.c_str(), 0) == CURLUE_OK;
}

Network::TransferResult Network::perform(const Request& request,
                                         const SessionConfiguration& configuration,
                                         TransferHandler& handler) {
  TransferResult result;
  const std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
  if (!handle) {
    result.errorText = "the transfer could not be set up";
    return result;
  }
  CURL* easy = handle.get();
  Context context{easy, &handler, false};
  char errorBuffer[CURL_ERROR_SIZE] = {};
  const std::string certificateFile = configuration.certificateAuthorityFile
                                          ? configuration.certificateAuthorityFile->string()
                                          : std::string(systemCertificateFile());
  // libcurl counts the idle time in whole seconds, and 0 would turn the check off: 2.5 becomes 3,
  // and 0.2 becomes 1.
  const long idleSeconds =
      std::max(1L, static_cast<long>(std::ceil(std::max(request.timeoutInterval, 1.0))));

  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 16L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_CAINFO, certificateFile.c_str());
  // Null clears the folder, so when the caller names a certificate file, only that file is
  // trusted.
  curl_easy_setopt(easy, CURLOPT_CAPATH,
                   configuration.certificateAuthorityFile ? nullptr : systemCertificateFolder());
  curl_easy_setopt(easy, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                   milliseconds(configuration.timeoutIntervalForResource));
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(request.timeoutInterval));
  // A transfer ends when it stays below 1 byte per second for `idleSeconds`; a slow one that keeps
  // moving goes on.
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, idleSeconds);
  if (!request.userAgent.empty())
    curl_easy_setopt(easy, CURLOPT_USERAGENT, request.userAgent.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, receive);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &context);
  // libcurl calls `progress` only when this is 0.
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, progress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &context);

  const CURLcode code = curl_easy_perform(easy);
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
  // A response such as 404 also counts as completed, since libcurl is not told to fail on it;
  // callers must look at `status`.
  if (code == CURLE_OK) {
    result.outcome = TransferResult::Outcome::completed;
  } else if (context.stopped) {
    result.outcome = TransferResult::Outcome::stopped;
  } else {
    result.outcome = TransferResult::Outcome::failed;
    // libcurl can leave the buffer empty, and then the general text for the code is used.
    result.errorText = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code);
  }
  return result;
}

}  // namespace yorune::platform
