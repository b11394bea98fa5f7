/*
 * Replaces the global `operator new` and `operator delete` with versions that keep running totals
 * of what is requested and given back. The `new` forms go through `allocate`, which puts a header
 * holding the size before the pointer it returns; the `delete` forms go through `release`, which
 * reads that size back. Both update one shared set of counters without locking, and callers read
 * it by snapshot.
 */
#include "CountingAllocator.h"

#include <cstdlib>
#include <new>

namespace yorune::bench {
namespace {

// Constant-initialized, so allocations made by other files' static constructors are counted from
// zero too.
AllocationCounters counters;

// Every block carries its size in front of it, so that an unsized `delete` still knows what it
// gives back; the header keeps the block aligned as `malloc` would.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* allocate(std::size_t size, std::size_t alignment) {
  // The header grows to the alignment so that the pointer after it stays aligned: alignment 64
  // gives a 64-byte header, while 0 falls back to `kHeader`.
  const std::size_t header = alignment > kHeader ? alignment : kHeader;
  if (size > static_cast<std::size_t>(-1) - header) return nullptr;
  // `aligned_alloc` is given a multiple of the alignment: 100 bytes at alignment 64 become (100 +
  // 64 + 63) / 64 * 64 = 192.
  void* block =
      alignment > kHeader
          ? std::aligned_alloc(alignment, (size + header + alignment - 1) / alignment * alignment)
          : std::malloc(size + header);
  if (block == nullptr) return nullptr;
  auto* start = static_cast<unsigned char*>(block) + header;
  // The size sits directly before the returned pointer, whatever the header's length, so `release`
  // finds it the same way for each alignment.
  reinterpret_cast<std::size_t*>(start)[-1] = size;
  // Reached only once the block exists, so a failed request changes no counter. Header and
  // rounding are left out.
  counters.allocatedBytes += size;
  counters.allocations += 1;
  counters.liveBytes += size;
  if (counters.liveBytes > counters.peakLiveBytes) counters.peakLiveBytes = counters.liveBytes;
  return start;
}

// `alignment` must match the one given to `allocate`, since the block's real start is worked out
// from it.
void release(void* pointer, std::size_t alignment) {
  if (pointer == nullptr) return;
  const std::size_t header = alignment > kHeader ? alignment : kHeader;
  auto* start = static_cast<unsigned char*>(pointer);
  // Read before `free`, which ends the header's life as well.
  counters.liveBytes -= reinterpret_cast<std::size_t*>(start)[-1];
  std::free(start - header);
}

void* allocateOrThrow(std::size_t size, std::size_t alignment) {
  if (void* pointer = allocate(size, alignment)) return pointer;
  throw std::bad_alloc();
}

}  // namespace

AllocationCounters allocationCounters() { return counters; }

// The totals stay untouched; without this, a higher peak from earlier work would show up in the
// next measurement.
void resetPeakLiveBytes() { counters.peakLiveBytes = counters.liveBytes; }

}  // namespace yorune::bench

using yorune::bench::allocate;
using yorune::bench::allocateOrThrow;
using yorune::bench::release;

void* operator new(std::size_t size) { return allocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return allocateOrThrow(size, 0); }
// Calls `allocate` directly to hand back null, as an exception leaving a `noexcept` function would
// end the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocate(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* pointer) noexcept { release(pointer, 0); }
void operator delete[](void* pointer) noexcept { release(pointer, 0); }
// The size passed in is ignored in favour of the stored one.
void operator delete(void* pointer, std::size_t) noexcept { release(pointer, 0); }
void operator delete[](void* pointer, std::size_t) noexcept { release(pointer, 0); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { release(pointer, 0); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { release(pointer, 0); }
void operator delete(void* pointer, std::align_val_t alignment) noexcept {
  release(pointer, static_cast<std::size_t>(alignment));
}
void operator delete[](void* pointer, std::align_val_t alignment) noexcept {
  release(pointer, static_cast<std::size_t>(alignment));
}
void operator delete(void* pointer, std::size_t, std::align_val_t alignment) noexcept {
  release(pointer, static_cast<std::size_t>(alignment));
}
void operator delete[](void* pointer, std::size_t, std::align_val_t alignment) noexcept {
  release(pointer, static_cast<std::size_t>(alignment));
}
void operator delete(void* pointer, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  release(pointer, static_cast<std::size_t>(alignment));
}
void operator delete[](void* pointer, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  release(pointer, static_cast<std::size_t>(alignment));
}
