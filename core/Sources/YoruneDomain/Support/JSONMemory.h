#pragma once

// The memory of JSON values: heap blocks of strings and containers, and the chunks a parsed
// document keeps its parts in. Nothing here is for a user of `JSONValue`, except that
// `releaseKeptJSONChunks` lets a measurement start from an empty heap.

#include <cstddef>
#include <cstdint>

namespace yorune::detail {

/// Hands the chunks this thread keeps for its next documents back to the heap, so that what a
/// parse then takes can be measured, or memory returned after an unusually large document.
void releaseKeptJSONChunks() noexcept;

/// Heap blocks of JSON strings and containers.
void* allocateJSONBlock(std::size_t bytes);
void releaseJSONBlock(void* block, std::size_t bytes) noexcept;

// A parsed document keeps its strings and containers in a few large chunks, released with the
// document, never block by block. A string or container records where its block lies, and
// whether anything at or below it lies in a document's chunks: such a part cannot outlive its
// document, so moving it out copies it.
inline constexpr std::uint8_t kJSONInChunks = 1;
inline constexpr std::uint8_t kJSONReachesChunks = 2;

// A chunk begins with this header; a document's chunks form a list through it.
struct JSONChunk {
  JSONChunk* next;
  std::size_t bytes;
};

/// Releases a document's chunks, the first and every one linked after it. A thread keeps up to
/// 2 MB of them for its next documents.
void releaseJSONChunks(JSONChunk* first) noexcept;

/// Hands out the blocks of one document, in its chunks.
class JSONChunkCarver {
 public:
  // Every block is a multiple of 8 bytes, chunks start so aligned, and so does every block.
  static constexpr std::size_t kAlignment = alignof(std::max_align_t) / 2;

  // The heap serves blocks of up to 32 MB (its own bookkeeping included) again once they are
  // released, while larger ones come straight from the system and fault in afresh for every
  // document; so a document takes as few chunks as it can, each somewhat below that size.
  static constexpr std::size_t kLargestChunk = (std::size_t{32} << 20) - (std::size_t{64} << 10);

  /// Starts a document that needs `headBytes` for its own record, then at most `bytes` of
  /// blocks; the record's place, at the start of the first chunk.
  void* start(std::size_t headBytes, std::size_t bytes);

  /// The document's chunks, the first holding its record.
  JSONChunk* chunks() const noexcept { return first_; }

  // The document may need up to `bytes` of blocks beyond its chunks so far.
  void expect(std::size_t bytes) { remaining_ = bytes; }

  char* bytes(std::size_t count) {
    if (count > static_cast<std::size_t>(end_ - next_)) return refill(count);
    char* block = next_;
    next_ += count;
    return block;
  }

  template <class T>
  T* blocks(std::size_t count) {
    static_assert(alignof(T) <= kAlignment && sizeof(T) % kAlignment == 0);
    return reinterpret_cast<T*>(bytes(count * sizeof(T)));
  }

 private:
  static constexpr std::size_t kSmallestRefill = std::size_t{64} << 10;

  char* refill(std::size_t count);
  void link(JSONChunk* chunk) noexcept {
    // The first chunk stays first: it holds the document.
    chunk->next = first_->next;
    first_->next = chunk;
  }

  JSONChunk* first_ = nullptr;
  // What the document may still need beyond its chunks so far.
  std::size_t remaining_ = 0;
  char* next_ = nullptr;
  char* end_ = nullptr;
};

}  // namespace yorune::detail
