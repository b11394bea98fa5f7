#include <cstdint>
#include <string>
#include <vector>

#include <openssl/evp.h>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Integrity/SHA256Digest.h"
#include "YoruneDomain/Integrity/VerificationRecord.h"

// Run with --benchmark_enable_random_interleaving=true --benchmark_repetitions=N so that each
// baseline and its subject alternate within one run.

namespace {

using yorune::SHA256Digest;

std::vector<std::uint8_t> bytes(std::size_t count) {
  std::vector<std::uint8_t> data(count);
  for (std::size_t i = 0; i < count; ++i) data[i] = static_cast<std::uint8_t>(i * 131 + 7);
  return data;
}

// Baseline: libcrypto's one-shot digest of the same bytes, the least the digest can cost.
void BM_BaselineEVPDigest(benchmark::State& state) {
  const auto data = bytes(static_cast<std::size_t>(state.range(0)));
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  for (auto _ : state) {
    EVP_Digest(data.data(), data.size(), out, &length, EVP_sha256(), nullptr);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BaselineEVPDigest)->Arg(64)->Arg(1 << 20);

void BM_HexOf(benchmark::State& state) {
  const auto data = bytes(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(SHA256Digest::hex(data));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HexOf)->Arg(64)->Arg(1 << 20);

void BM_UpdateIn64BytePieces(benchmark::State& state) {
  const auto data = bytes(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    SHA256Digest digest;
    for (std::size_t offset = 0; offset < data.size(); offset += 64) {
      digest.update(std::span(data).subspan(offset, 64));
    }
    benchmark::DoNotOptimize(digest.finalizeHex());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateIn64BytePieces)->Arg(1 << 20);

void BM_FileStampDigest(benchmark::State& state) {
  std::vector<yorune::FileStamp::Named> stamps;
  for (std::int64_t i = 0; i < 1000; ++i) {
    // 20-character names, not in order.
    std::string name = "dictionary-" + std::to_string(100000000 + (i * 7919) % 1000) + "";
    name.resize(20, 'x');
    stamps.push_back({name, yorune::FileStamp{.size = i * 4096,
                                              .modified = 1700000000 + i,
                                              .volume = 16777220,
                                              .file = static_cast<std::uint64_t>(9000000 + i)}});
  }
  for (auto _ : state) benchmark::DoNotOptimize(yorune::FileStamp::digest(stamps));
}
BENCHMARK(BM_FileStampDigest)->Unit(benchmark::kMicrosecond);

}  // namespace
