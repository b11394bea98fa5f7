// A 64 MiB package from the loopback server through `PackageDownload`, against a bare transfer
// of the same route into a file with the same verification, in turn within each iteration.

#include <chrono>
#include <cstdio>
#include <string>

#include <curl/curl.h>

#include <benchmark/benchmark.h>

#include "LoopbackHTTPSServer.h"
#include "TestFolders.h"
#include "YoruneUpdater/UpdateClient.h"

namespace {

using yorune::testing::LoopbackHTTPSServer;

// 64 shifted left by 20 is 67,108,864 bytes.
constexpr std::size_t kPackageBytes = 64u << 20;

// libcurl takes any return value other than the number of bytes it handed over as a write error
// and stops the transfer. fwrite counts items, hence the multiplication by size.
std::size_t writeToFile(char* data, std::size_t size, std::size_t count, void* file) {
  return std::fwrite(data, size, count, static_cast<FILE*>(file)) * size;
}

// The baseline covers the whole life of the file, from creating it to removing it, because the
// package side is timed over the same span.
void bareTransfer(const std::string& url, const std::string& trust, const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  CURL* easy = curl_easy_init();
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_CAINFO, trust.c_str());
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeToFile);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, file);
  // A failed transfer would be short and make the baseline look fast, so the run stops instead of
  // reporting a false ratio.
  if (curl_easy_perform(easy) != CURLE_OK) std::abort();
  curl_easy_cleanup(easy);
  std::fclose(file);
  std::remove(path.c_str());
}

void BM_PackageDownloadOverBareTransfer(benchmark::State& state) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  yorune::testing::clearProxyEnvironment();
  LoopbackHTTPSServer server({.subjectAltName = "IP:127.0.0.1",
                              .lifetime = std::chrono::seconds(600),
                              .maximumConnections = 10000});
  server.route("/package.pkg", LoopbackHTTPSServer::Route::text(std::string(kPackageBytes, 'p')));
  yorune::platform::testing::TemporaryFolder folder;
  const std::string url = server.url("/package.pkg");
  const std::string trust = server.certificateFile().string();
  using Clock = std::chrono::steady_clock;
  Clock::duration bare{};
  Clock::duration download{};
  // Both transfers run in every iteration, so a change in machine load during the run tends to
  // affect both sums and not just one side.
  for (auto _ : state) {
    const auto start = Clock::now();
    bareTransfer(url, trust, (folder.path() / "bare.pkg").string());
    const auto middle = Clock::now();
    yorune::updater::PackageDownload package(
        folder.path() / "package.pkg", yorune::DefaultSettings::maximumUpdatePackageBytes,
        [](double fraction) { benchmark::DoNotOptimize(fraction); });
    package.run({url, "Yorune/1.0.0 (macOS)", 60}, {1800, server.certificateFile()});
    // Removal stays inside the timed span to match the one at the end of bareTransfer. It also
    // means each iteration starts without the file.
    std::filesystem::remove(folder.path() / "package.pkg");
    const auto end = Clock::now();
    bare += middle - start;
    download += end - middle;
  }
  // Dividing the summed times weights long iterations more than averaging a ratio per iteration
  // would. With 400 ms bare and 500 ms download in total, the result is 1.25.
  state.counters["ratio"] =
      static_cast<double>(download.count()) / static_cast<double>(bare.count());
  // A constant published beside the measured ratio for whoever reads the results; nothing in this
  // function compares the two.
  state.counters["budget_ratio"] = 1.25;
  state.counters["bareMs"] = std::chrono::duration<double, std::milli>(bare).count() /
                             static_cast<double>(state.iterations());
  state.counters["downloadMs"] = std::chrono::duration<double, std::milli>(download).count() /
                                 static_cast<double>(state.iterations());
}
BENCHMARK(BM_PackageDownloadOverBareTransfer)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
