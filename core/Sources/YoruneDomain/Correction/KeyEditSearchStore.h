#pragma once

// Internal to the key-typo search: the store of the edits it found, each kept as where its keys
// and reading part from the typed ones; `ReadingIndex` (KeyEditSearchReadings.h) finds an edit
// by its reading. Nothing outside Correction/KeyEditSearch*.cpp includes this header.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Correction/KeyEditSearchParting.h"
#include "YoruneDomain/Correction/KeyEditSearchTerms.h"

namespace yorune::KeyEditSearch::detail {

// The edits a search found, one per reading in the order found. Every candidate differs from the
// typed keys, and its reading from the typed reading, in a short stretch only, so each text is
// kept as the bytes it shares with its original at the start and at the end and the changed bytes
// between: thousands of candidates a key would otherwise each hold two texts of their own, most
// of them as long as the keys, when only the few ranked first are handed out.
class FoundEdits {
 public:
  FoundEdits(std::string_view keys, std::string_view reading, std::size_t expected)
      : keys_(keys), reading_(reading) {
    entries_.reserve(expected);
    changed_.reserve(expected * 8);
  }

  std::size_t size() const { return entries_.size(); }
  // The reading the edits' readings are kept against.
  std::string_view original() const { return reading_; }
  double cost(std::size_t index) const { return entries_[index].cost; }
  double gain(std::size_t index) const { return entries_[index].gain; }
  bool hasReading(std::size_t index, std::string_view reading) const {
    return equals(entries_[index].reading, reading_, reading);
  }
  std::string keys(std::size_t index) const { return text(entries_[index].keys, keys_); }
  std::string reading(std::size_t index) const { return text(entries_[index].reading, reading_); }

  void add(std::string_view keys, std::string_view reading, double cost, double gain) {
    const Text keysText = made(keys, keys_);
    entries_.push_back({keysText, made(reading, reading_), cost, gain});
  }

  // For a reading whose parting from the original reading is known: a reading is kept as the
  // bytes of that parting, which the reading decides, so equal readings are kept alike and are
  // told apart and hashed by their changed bytes alone.
  // The hash takes the changed bytes' length and at most 16 of them at each end, read as words
  // that may reach into the bytes the reading shares with the original, which its parting
  // decides as well: a nasal variant changes a long stretch, and readings alike at both ends of
  // it are told apart by `hasReading`.
  static std::size_t hashOf(std::string_view reading, const Parting& parting) {
    const std::size_t size = reading.size() - parting.prefix - parting.suffix;
    const std::size_t changedEnd = parting.prefix + size;
    std::uint64_t words[4] = {};
    if (reading.size() < 8) {
      std::memcpy(words, reading.data(), reading.size());
    } else {
      const auto wordAt = [&](std::size_t at) {
        std::uint64_t word = 0;
        std::memcpy(&word, reading.data() + at, 8);
        return word;
      };
      words[0] = wordAt(std::min(parting.prefix, reading.size() - 8));
      words[1] = wordAt(changedEnd < 8 ? 0 : changedEnd - 8);
      if (size > 16) {
        words[2] = wordAt(parting.prefix + 8);
        words[3] = wordAt(changedEnd - 16);
      }
    }
    std::uint64_t hash = (parting.prefix * 0x9E3779B97F4A7C15ULL) ^ (parting.suffix << 32) ^ size;
    for (const std::uint64_t word : words) {
      hash = (hash ^ word) * 0xBF58476D1CE4E5B9ULL;
      hash ^= hash >> 31;
    }
    return static_cast<std::size_t>(hash);
  }
  bool hasReading(std::size_t index, std::string_view reading, const Parting& parting) const {
    const Text& text = entries_[index].reading;
    const std::size_t changedSize = reading.size() - parting.prefix - parting.suffix;
    return text.prefix == parting.prefix && text.suffixStart == reading_.size() - parting.suffix &&
           text.changedSize == changedSize &&
           slice(reading, parting.prefix, changedSize) ==
               slice(changed_, text.changedStart, changedSize);
  }
  void add(std::string_view keys, std::string_view reading, const Parting& parting, double cost,
           double gain, SharedKeys shared = {}) {
    const Text keysText = made(keys, keys_, shared.prefix, shared.suffix);
    entries_.push_back(
        {keysText, made(reading, reading_, parting.prefix, parting.suffix), cost, gain});
  }
  // Keeps the reading of edit `index` and gives it other keys and cost.
  void replace(std::size_t index, std::string_view keys, double cost, SharedKeys shared = {}) {
    entries_[index].keys = made(keys, keys_, shared.prefix, shared.suffix);
    entries_[index].cost = cost;
  }

  // Byte order of the keys of edits `a` and `b` when the original keys are ASCII (and so every
  // edit's, as edits add only keys of the alphabet), without making them: both are the original
  // with one changed stretch, so they are walked from where the earlier change starts, which is
  // seldom far from where they differ.
  bool keysAreASCII() const {
    return std::all_of(keys_.begin(), keys_.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  }
  bool keysPrecede(std::size_t a, std::size_t b) const {
    const Text& x = entries_[a].keys;
    const Text& y = entries_[b].keys;
    const std::size_t xSize = x.prefix + x.changedSize + keys_.size() - x.suffixStart;
    const std::size_t ySize = y.prefix + y.changedSize + keys_.size() - y.suffixStart;
    for (std::size_t at = std::min(x.prefix, y.prefix); at < xSize && at < ySize; ++at) {
      const char p = byteAt(x, keys_, at);
      const char q = byteAt(y, keys_, at);
      if (p != q) return p < q;
    }
    return xSize < ySize;
  }

  // For keys in well-formed UTF-8: whether the keys of edit `a` come before those of edit `b` in
  // the order of their NFC forms, where the scalars at which the two part tell it; none where only
  // their NFC forms do. NFC combines nothing before a simple scalar with it, and leaves it as it is
  // before another or at the end: where each part at such a scalar, or ends there, both NFC forms
  // are the same up to it and part there as the keys do.
  std::optional<bool> keysPrecedeWherePart(std::size_t a, std::size_t b) const;

  KeyEditSearch::Edit edit(std::size_t index) const {
    return {keys(index), reading(index), cost(index)};
  }
  std::vector<KeyEditSearch::Edit> edits() const;

 private:
  // The first `prefix` bytes of the original, `changedSize` bytes of `changed_` from
  // `changedStart`, then the original from `suffixStart` on.
  struct Text {
    std::uint32_t prefix = 0;
    std::uint32_t suffixStart = 0;
    std::uint32_t changedStart = 0;
    std::uint32_t changedSize = 0;
  };
  struct Entry {
    Text keys;
    Text reading;
    double cost = 0.0;
    double gain = 0.0;
  };

  // `shared` are bytes the text is known to start and end with alike.
  Text made(std::string_view text, std::string_view original, SharedKeys shared = {}) {
    const std::size_t prefix =
        shared.prefix + commonPrefix(text.substr(shared.prefix), original.substr(shared.prefix));
    const std::size_t limit = std::min(text.size(), original.size()) - prefix;
    const std::size_t known = std::min(shared.suffix, limit);
    return made(text, original, prefix,
                known + commonSuffix(text.substr(0, text.size() - known),
                                     original.substr(0, original.size() - known), limit - known));
  }
  Text made(std::string_view text, std::string_view original, std::size_t prefix,
            std::size_t suffix) {
    const std::size_t changedSize = text.size() - prefix - suffix;
    Text made{static_cast<std::uint32_t>(prefix),
              static_cast<std::uint32_t>(original.size() - suffix),
              static_cast<std::uint32_t>(changed_.size()), static_cast<std::uint32_t>(changedSize)};
    changed_.append(text, prefix, changedSize);
    return made;
  }
  char byteAt(const Text& made, std::string_view original, std::size_t at) const {
    if (at < made.prefix) return original[at];
    at -= made.prefix;
    if (at < made.changedSize) return changed_[made.changedStart + at];
    return original[made.suffixStart + at - made.changedSize];
  }
  // The bytes of `made` from byte `at`, before `made`'s size, up to where its piece ends.
  std::string_view runAt(const Text& made, std::string_view original, std::size_t at) const {
    if (at < made.prefix) return original.substr(at, made.prefix - at);
    at -= made.prefix;
    if (at < made.changedSize) {
      return std::string_view(changed_).substr(made.changedStart + at, made.changedSize - at);
    }
    return original.substr(made.suffixStart + at - made.changedSize);
  }
  bool equals(const Text& made, std::string_view original, std::string_view text) const {
    const std::size_t suffix = original.size() - made.suffixStart;
    return text.size() == made.prefix + made.changedSize + suffix &&
           text.substr(0, made.prefix) == original.substr(0, made.prefix) &&
           text.substr(made.prefix, made.changedSize) ==
               std::string_view(changed_).substr(made.changedStart, made.changedSize) &&
           text.substr(text.size() - suffix) == original.substr(made.suffixStart);
  }
  std::string text(const Text& made, std::string_view original) const;

  std::string keys_;
  std::string reading_;
  std::vector<Entry> entries_;
  std::string changed_;
};

}  // namespace yorune::KeyEditSearch::detail
