#pragma once

// English names and terms in their own spelling, found from lowercase keys or a kana reading.

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace yorune {

/// Terms of 2 to 32 ASCII letters, kept in the case they were written, under their lowercased
/// form and under the kana reading of that form read as romaji. A plain value.
class EnglishTermDictionary {
 public:
  EnglishTermDictionary() = default;
  /// The valid terms in order; a term already held under its key (exactly, case included) is
  /// skipped, so terms that differ only in case all stay, in the order given.
  explicit EnglishTermDictionary(std::span<const std::string> terms);
  /// The terms of a term list: one a line, trimmed of White_Space (the ideographic space
  /// included), with empty lines and lines beginning with "#" skipped and invalid terms ignored.
  static EnglishTermDictionary fromText(std::string_view text);

  /// 2 to 32 characters, each an ASCII letter.
  static bool isValidTerm(std::string_view term);

  bool isEmpty() const { return byKeys_.empty(); }
  /// The terms over all keys.
  std::int64_t count() const;

  /// This dictionary's terms, then those of `other` that it does not hold under the same key.
  EnglishTermDictionary merging(const EnglishTermDictionary& other) const;

  /// The terms whose lowercased form is `keys` lowercased, in the order added.
  std::vector<std::string> termsForKeys(std::string_view keys) const;

  /// What a lookup by reading includes besides the terms under the reading as keys.
  struct ReadingLookup {
    /// The terms whose romaji reading is the reading.
    bool includesRomajiReadings = false;
  };
  /// The terms read as `reading` when `includesRomajiReadings`, then, when the reading is all
  /// lowercase ASCII letters (the empty reading included), the terms under it as keys that are
  /// not already listed.
  std::vector<std::string> termsForReading(std::string_view reading, ReadingLookup lookup) const;

  /// The text with every run of lowercase letters (a maximal run of ASCII letters and digits
  /// with no capital or digit) that is a term's key respelt as its first term; none when nothing
  /// changes.
  std::optional<std::string> applyingTerms(std::string_view to) const;

 private:
  using Index = std::unordered_map<std::string, std::vector<std::string>>;

  void add(const std::string& term);
  static void mergeInto(Index& index, const Index& other);

  // Keys are lowercase ASCII; readings are hiragana in NFC.
  Index byKeys_;
  Index byReading_;
};

/// "EnglishTermDictionary(count: N)".
std::string description(const EnglishTermDictionary& dictionary);
std::ostream& operator<<(std::ostream& out, const EnglishTermDictionary& dictionary);

}  // namespace yorune
