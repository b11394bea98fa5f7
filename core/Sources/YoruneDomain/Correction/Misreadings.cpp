/*
 * Finds known misreadings in a table included at compile time, either for a whole reading or for
 * its ending. Both lookups put the reading in NFC and share one index from reading to entry, built
 * on first use, whose pointers refer to the table itself.
 */
#include "YoruneDomain/Correction/Misreadings.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>

#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

using MisreadingText = Misreadings::Entry;

#include "YoruneDomain/Correction/MisreadingEntries.inc"

// The longest and shortest endings looked up.
constexpr std::size_t kLongestEnding = 12;
constexpr std::size_t kShortestEnding = 3;

const std::unordered_map<std::string_view, const Misreadings::Entry*>& byReading() {
  static const std::unordered_map<std::string_view, const Misreadings::Entry*> index = [] {
    std::unordered_map<std::string_view, const Misreadings::Entry*> map;
    // `emplace` keeps the first entry when two share a reading.
    for (const Misreadings::Entry& entry : kMisreadings) map.emplace(entry.reading, &entry);
    return map;
  }();
  return index;
}

}  // namespace

std::span<const Misreadings::Entry> Misreadings::entries() { return kMisreadings; }

std::optional<Misreadings::Entry> Misreadings::entry(std::string_view reading) {
  const std::string normalized = text::nfc(reading);
  const auto found = byReading().find(normalized);
  if (found == byReading().end()) return std::nullopt;
  return *found->second;
}

std::optional<Misreadings::SuffixMatch> Misreadings::suffixEntry(std::string_view reading) {
  const std::string normalized = text::nfc(reading);
  const std::vector<std::size_t> bounds = text::characterBoundaries(normalized);
  // There is one more boundary than characters, as both ends are included.
  const std::size_t count = bounds.size() - 1;
  if (count < kShortestEnding) return std::nullopt;
  // Longest ending first, so the most specific entry wins. Five characters try lengths 5, 4 and 3;
  // a hit at 3 reports 2 characters before the ending.
  for (std::size_t length = std::min(count, kLongestEnding); length >= kShortestEnding; --length) {
    const std::string_view ending = std::string_view(normalized).substr(bounds[count - length]);
    if (const auto found = byReading().find(ending); found != byReading().end()) {
      return SuffixMatch{*found->second, static_cast<std::int64_t>(count - length)};
    }
  }
  return std::nullopt;
}

}  // namespace yorune
