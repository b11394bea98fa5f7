// The heap JSONValue::parse holds at its peak, counted by this binary's own operator new (which
// slows every allocation, so no time is measured here).

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Support/JSONValue.h"

#include "JSONDocuments.h"

// MARK: Counting allocator

namespace {

// Every block carries its size in front, so the count follows unsized deletes too.
constexpr std::size_t kHeader = 16;
std::atomic<std::int64_t> heapInUse{0};
std::atomic<std::int64_t> heapPeak{0};

// Kept out of line: inlined into a delete expression, GCC would warn about the header arithmetic.
[[gnu::noinline]] void* countedAllocate(std::size_t size) noexcept {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (block == nullptr) return nullptr;
  *reinterpret_cast<std::size_t*>(block) = size;
  const std::int64_t now =
      heapInUse.fetch_add(static_cast<std::int64_t>(size)) + static_cast<std::int64_t>(size);
  std::int64_t peak = heapPeak.load();
  while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
  }
  return block + kHeader;
}

[[gnu::noinline]] void countedFree(void* pointer) noexcept {
  if (pointer == nullptr) return;
  auto* block = static_cast<unsigned char*>(pointer) - kHeader;
  heapInUse.fetch_sub(static_cast<std::int64_t>(*reinterpret_cast<std::size_t*>(block)));
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
  if (void* pointer = countedAllocate(size)) return pointer;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* pointer = countedAllocate(size)) return pointer;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return countedAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return countedAllocate(size);
}
void operator delete(void* pointer) noexcept { countedFree(pointer); }
void operator delete[](void* pointer) noexcept { countedFree(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { countedFree(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { countedFree(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { countedFree(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { countedFree(pointer); }

namespace {

// The most heap one parse of a 129 KB document holds beyond what was held before it, as a
// multiple of the text's size: at most 4. The thread's parser has read a document of this size
// before, as it has in a running program; "first_parse_ratio" is a thread's very first parse,
// which also sizes that parser.
void BM_JSONValueParsePeakHeap129KB(benchmark::State& state) {
  static const std::string text = yorune::bench::entriesDocument(129 * 1024);
  const auto peakOf = [&] {
    const std::int64_t before = heapInUse.load();
    heapPeak.store(before);
    benchmark::DoNotOptimize(yorune::JSONValue::parse(text));
    return static_cast<double>(heapPeak.load() - before);
  };
  double first = 0;
  std::thread([&] { first = peakOf(); }).join();
  double peak = 0;
  for (auto _ : state) peak = std::max(peak, peakOf());
  const double size = static_cast<double>(text.size());
  state.counters["bytes"] = size;
  state.counters["peak_bytes"] = peak;
  state.counters["ratio"] = peak / size;
  state.counters["first_parse_ratio"] = first / size;
  state.counters["budget_ratio"] = 4;
}
BENCHMARK(BM_JSONValueParsePeakHeap129KB)->Unit(benchmark::kMicrosecond);

}  // namespace
