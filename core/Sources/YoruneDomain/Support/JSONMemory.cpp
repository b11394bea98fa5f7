#include "YoruneDomain/Support/JSONMemory.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <new>

namespace yorune::detail {

void* allocateJSONBlock(std::size_t bytes) { return ::operator new(bytes); }

// The size is not handed on: not every compiler enables sized release by default.
void releaseJSONBlock(void* block, std::size_t) noexcept { ::operator delete(block); }

namespace {

// A thread keeps a few released chunks for its next documents: handing them back to the system
// at once would have each parse fault its memory in afresh.
constexpr std::size_t kKeptBytesLimit = std::size_t{2} << 20;
constexpr std::size_t kKeptChunksLimit = 32;

// The counts come first and each chunk's size beside it, so that taking or keeping the chunk of a
// small document touches one or two cache lines.
struct KeptChunks {
  struct Kept {
    void* memory;
    std::size_t bytes;
  };
  std::size_t count = 0;
  std::size_t totalBytes = 0;
  std::array<Kept, kKeptChunksLimit> chunks{};
};

// Made before the thread runs, so that no use of it tests whether it is made.
constinit thread_local KeptChunks keptChunks;
// Set once the thread's kept chunks are gone: chunks released later in its exit go straight back.
thread_local bool keptChunksClosed = false;

void freeKeptChunks() noexcept {
  for (std::size_t i = 0; i < keptChunks.count; ++i) {
    ::operator delete(keptChunks.chunks[i].memory);
  }
  keptChunks = {};
}

struct KeptChunksRelease {
  KeptChunksRelease() = default;
  KeptChunksRelease(const KeptChunksRelease&) = delete;
  KeptChunksRelease& operator=(const KeptChunksRelease&) = delete;
  ~KeptChunksRelease() {
    freeKeptChunks();
    keptChunksClosed = true;
  }
};

thread_local KeptChunksRelease keptChunksRelease;

// Memory for a chunk of at least `bytes`: a kept chunk of up to twice that, or a new one.
JSONChunk* newChunk(std::size_t bytes) {
  KeptChunks& kept = keptChunks;
  for (std::size_t i = kept.count; i-- > 0;) {
    const std::size_t keptBytes = kept.chunks[i].bytes;
    if (keptBytes < bytes || keptBytes / 2 > bytes) continue;
    auto* chunk = static_cast<JSONChunk*>(kept.chunks[i].memory);
    // The chunk kept last (that of the document before, as a rule) is taken without moving
    // another into its place: its record was written a moment ago, and reading it back whole
    // would wait for those writes.
    if (--kept.count != i) kept.chunks[i] = kept.chunks[kept.count];
    kept.totalBytes -= keptBytes;
    return ::new (chunk) JSONChunk{nullptr, keptBytes};
  }
  return ::new (::operator new(bytes)) JSONChunk{nullptr, bytes};
}

// Keeps `chunk` for the thread's next documents where there is room for it; false otherwise.
bool keep(JSONChunk* chunk) noexcept {
  const std::size_t bytes = chunk->bytes;
  KeptChunks& kept = keptChunks;
  if (keptChunksClosed || kept.count == kKeptChunksLimit ||
      kept.totalBytes + bytes > kKeptBytesLimit)
    return false;
  // Its first use in a thread arranges for the thread's kept chunks to be freed at its exit;
  // until a first chunk is kept there is nothing to free.
  if (kept.count == 0) static_cast<void>(&keptChunksRelease);
  kept.chunks[kept.count] = {chunk, bytes};
  ++kept.count;
  kept.totalBytes += bytes;
  return true;
}

[[gnu::noinline]] void releaseEach(JSONChunk* first) noexcept {
  while (first != nullptr) {
    JSONChunk* next = first->next;
    if (!keep(first)) ::operator delete(static_cast<void*>(first));
    first = next;
  }
}

}  // namespace

void releaseKeptJSONChunks() noexcept { freeKeptChunks(); }

void releaseJSONChunks(JSONChunk* first) noexcept {
  // A small document's one chunk is kept without a call.
  if (first != nullptr && first->next == nullptr && keep(first)) return;
  releaseEach(first);
}

void* JSONChunkCarver::start(std::size_t headBytes, std::size_t bytes) {
  static_assert(sizeof(JSONChunk) % kAlignment == 0);
  const std::size_t needed = sizeof(JSONChunk) + headBytes + bytes;
  const std::size_t chunkBytes = std::min(needed, kLargestChunk);
  remaining_ = needed - chunkBytes;
  first_ = newChunk(chunkBytes);
  char* memory = reinterpret_cast<char*>(first_ + 1);
  next_ = memory + headBytes;
  end_ = reinterpret_cast<char*>(first_) + first_->bytes;
  return memory;
}

char* JSONChunkCarver::refill(std::size_t count) {
  const std::size_t bytes = remaining_ != 0 ? std::min(remaining_, kLargestChunk) : kSmallestRefill;
  // A block too large for a chunk's tail would waste it: it gets a chunk of its own.
  if (count > bytes / 4) {
    JSONChunk* own = newChunk(sizeof(JSONChunk) + count);
    link(own);
    remaining_ -= std::min(remaining_, count);
    return reinterpret_cast<char*>(own + 1);
  }
  remaining_ -= std::min(remaining_, bytes);
  JSONChunk* chunk = newChunk(bytes);
  link(chunk);
  next_ = reinterpret_cast<char*>(chunk + 1) + count;
  end_ = reinterpret_cast<char*>(chunk) + chunk->bytes;
  return reinterpret_cast<char*>(chunk + 1);
}

}  // namespace yorune::detail
