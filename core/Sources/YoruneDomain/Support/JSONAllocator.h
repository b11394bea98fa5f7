#pragma once

// The allocator of the JSON value's strings and containers.
//
// A parsed document's blocks are carved from large chunks instead of one heap allocation each:
// building and releasing a tree of thousands of small blocks through the general heap cost more
// than reading the text. Every block of a chunk carries the chunk's address, so the allocator
// itself holds nothing: values copy, move and swap as with the standard allocator, a block may be
// released on any thread, and a chunk is returned once the last of its blocks is released. Copies
// and values built by hand take their blocks from the heap.

#include <cstddef>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

namespace yorune {

namespace detail {

/// A block of `bytes` bytes: from the parse under way on this thread, or else from the heap.
void* allocateJSONBlock(std::size_t bytes);
/// Releases a block of either origin.
void releaseJSONBlock(void* block) noexcept;

/// Hands the chunks this thread keeps for its next documents back to the heap, so that what a
/// parse then takes can be measured, or memory returned after an unusually large document.
void releaseKeptJSONChunks() noexcept;

/// While it lives, the blocks this thread allocates for JSON values come from chunks of about
/// `chunkBytes` bytes. Scopes do not nest.
class JSONArenaScope {
 public:
  explicit JSONArenaScope(std::size_t chunkBytes);
  JSONArenaScope(const JSONArenaScope&) = delete;
  JSONArenaScope& operator=(const JSONArenaScope&) = delete;
  ~JSONArenaScope();
};

}  // namespace detail

template <class T>
class JSONAllocator {
 public:
  using value_type = T;
  using is_always_equal = std::true_type;
  using propagate_on_container_move_assignment = std::true_type;

  JSONAllocator() noexcept = default;
  template <class U>
  JSONAllocator(const JSONAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)

  T* allocate(std::size_t count) {
    static_assert(alignof(T) <= alignof(std::max_align_t) / 2,
                  "blocks of a chunk are aligned to 8 bytes");
    if (count > std::numeric_limits<std::size_t>::max() / 2 / sizeof(T)) {
      throw std::bad_array_new_length();
    }
    return static_cast<T*>(detail::allocateJSONBlock(count * sizeof(T)));
  }
  void deallocate(T* block, std::size_t) noexcept { detail::releaseJSONBlock(block); }

  // Spelt out so a container of values can be used inside the value's own class, before the
  // value is complete: the standard traits would otherwise judge it not constructible there.
  template <class U, class... Arguments>
  void construct(U* place, Arguments&&... arguments) {
    ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
  }

  template <class U>
  bool operator==(const JSONAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace yorune
