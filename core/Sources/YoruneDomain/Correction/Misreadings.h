#pragma once

// Readings that are commonly misremembered (ふいんき for 雰囲気), with the word meant and its
// correct reading.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace yorune::Misreadings {

struct Entry {
  /// The wrong reading.
  std::string_view reading;
  /// The word meant.
  std::string_view word;
  std::string_view correctReading;

  bool operator==(const Entry&) const = default;
};

/// The 31 entries, in table order; their readings are all different.
std::span<const Entry> entries();

/// The entry whose wrong reading is exactly `reading`; none otherwise.
std::optional<Entry> entry(std::string_view reading);

/// A misread reading at the end of a longer reading, and the character position where it begins.
struct SuffixMatch {
  Entry entry;
  std::int64_t start = 0;

  bool operator==(const SuffixMatch&) const = default;
};

/// The longest ending of 3 to 12 characters of `reading` that is a wrong reading; none when the
/// reading is shorter than 3 characters or no ending is.
std::optional<SuffixMatch> suffixEntry(std::string_view reading);

}  // namespace yorune::Misreadings
