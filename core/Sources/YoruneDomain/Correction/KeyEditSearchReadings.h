#pragma once

// The index the key-typo and kana-edit searches keep of the readings they have reached, so that
// each reading keeps one edit: a flat table of hashes and edit numbers, since both searches try
// thousands of candidates a key and a node per reading would cost more than the look-up.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace yorune::KeyEditSearch::detail {

/// Edit numbers by reading, compared byte by byte (readings in NFC). The readings themselves
/// stay with the caller, who hands a test of whether an edit number has a given reading.
class ReadingIndex {
 public:
  /// Room for about `expected` readings before the table grows.
  explicit ReadingIndex(std::size_t expected) {
    std::size_t capacity = 16;
    while (capacity < 2 * expected) capacity *= 2;
    slots_.assign(capacity, Slot{});
  }

  /// The number of the edit kept for `reading`; `next`, now kept for it, when there is none.
  template <class HasReading>
  std::size_t findOrAdd(std::string_view reading, std::size_t next, HasReading&& hasReading) {
    return findOrAddHashed(std::hash<std::string_view>{}(reading), next,
                           [&](std::size_t number) { return hasReading(number, reading); });
  }

  /// The same for a reading whose hash the caller made (equal readings, equal hashes), and
  /// `isReading(number)` telling whether edit `number` has it.
  template <class IsReading>
  std::size_t findOrAddHashed(std::size_t hash, std::size_t next, IsReading&& isReading) {
    if (2 * (count_ + 1) > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    const auto tag = static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) >> 32);
    for (std::size_t slot = tag & mask;; slot = (slot + 1) & mask) {
      Slot& entry = slots_[slot];
      if (entry.number == kEmpty) {
        entry = Slot{tag, static_cast<std::uint32_t>(next)};
        ++count_;
        return next;
      }
      if (entry.tag == tag && isReading(entry.number)) return entry.number;
    }
  }

 private:
  // Half a hash and an edit number, so that a slot is eight bytes: the table is probed once a
  // candidate, at random, and a smaller one stays in the cache. Searches keep far fewer than 2^32
  // edits.
  static constexpr std::uint32_t kEmpty = UINT32_MAX;
  struct Slot {
    std::uint32_t tag = 0;
    std::uint32_t number = kEmpty;
  };

  void grow() {
    std::vector<Slot> old(2 * slots_.size(), Slot{});
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& entry : old) {
      if (entry.number == kEmpty) continue;
      std::size_t slot = entry.tag & mask;
      while (slots_[slot].number != kEmpty) slot = (slot + 1) & mask;
      slots_[slot] = entry;
    }
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

}  // namespace yorune::KeyEditSearch::detail
