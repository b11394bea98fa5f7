#include <cstdint>
#include <string>
#include <vector>

#include <openssl/evp.h>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Integrity/SHA256Digest.h"
#include "YoruneDomain/Integrity/VerificationRecord.h"

#include "BenchmarkSupport.h"

// Run with --benchmark_enable_random_interleaving=true --benchmark_repetitions=N so that each
// baseline and its subject alternate within one run.

namespace {

using yorune::SHA256Digest;

std::vector<std::uint8_t> bytes(std::size_t count) {
  std::vector<std::uint8_t> data(count);
  for (std::size_t i = 0; i < count; ++i) data[i] = static_cast<std::uint8_t>(i * 131 + 7);
  return data;
}

// libcrypto's one-shot digest of the bytes, the least the digest can cost.
void oneShotDigest(std::span<const std::uint8_t> data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(data.data(), data.size(), out, &length, EVP_sha256(), nullptr);
  benchmark::DoNotOptimize(out);
}

// Baseline: the one-shot digest of the same bytes.
void BM_BaselineEVPDigest(benchmark::State& state) {
  const auto data = bytes(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) oneShotDigest(data);
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BaselineEVPDigest)->Arg(64)->Arg(1 << 20);

void BM_HexOf(benchmark::State& state) {
  const auto data = bytes(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(SHA256Digest::hex(data));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HexOf)->Arg(64)->Arg(1 << 20);

// The digest of the bytes fed in pieces of 64.
std::string digestInPieces(std::span<const std::uint8_t> data) {
  SHA256Digest digest;
  for (std::size_t offset = 0; offset < data.size(); offset += 64) {
    digest.update(data.subspan(offset, 64));
  }
  return digest.finalizeHex();
}

void BM_UpdateIn64BytePieces(benchmark::State& state) {
  const auto data = bytes(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(digestInPieces(data));
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateIn64BytePieces)->Arg(1 << 20);

// The digest against libcrypto's one-shot digest of the same bytes, interleaved: whole (at most
// 1.05 times for 1 MiB, 2 times for 64 bytes) and fed in 64-byte pieces (1.5 times).
void BM_HexOfOverOneShot(benchmark::State& state) {
  const auto data = bytes(static_cast<std::size_t>(state.range(0)));
  yorune::bench::interleaved(
      state, [&] { oneShotDigest(data); },
      [&] { benchmark::DoNotOptimize(SHA256Digest::hex(data)); }, state.range(0) <= 64 ? 2.0 : 1.05,
      state.range(0) <= 64 ? 64 : 2);
}
BENCHMARK(BM_HexOfOverOneShot)->Arg(64)->Arg(1 << 20);

void BM_PiecesOverOneShot(benchmark::State& state) {
  const auto data = bytes(1 << 20);
  yorune::bench::interleaved(
      state, [&] { oneShotDigest(data); }, [&] { benchmark::DoNotOptimize(digestInPieces(data)); },
      1.5, 2);
}
BENCHMARK(BM_PiecesOverOneShot);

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
  yorune::bench::budgetNanoseconds(state, 1e6);
}
BENCHMARK(BM_FileStampDigest)->Unit(benchmark::kMicrosecond);

}  // namespace
