#pragma once

// The romaji table that turns typed letter sequences into kana, and the user's own romaji rules.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "YoruneDomain/Support/JSONValue.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

/// One user romaji rule: typing `keys` gives `kana`. Stored as {"keys", "kana"}.
struct RomajiRule {
  std::string keys;
  std::string kana;

  /// True when `keys` has 1 to 4 characters, each passing `isValidKeyCharacter`, and `kana` has 1
  /// to 6 characters (any characters).
  bool isValid() const;

  /// True for one of the characters a rule's keys may hold: a lowercase ASCII letter "a" to "z",
  /// "-" or "'". Also the test applied to every key character of an imported rule.
  static bool isValidKeyCharacter(std::string_view character);

  /// Reads {"keys": text, "kana": text}; other members are ignored. Throws `DecodingError` when
  /// either member is missing or not a string, or the value is no object.
  static RomajiRule decode(const JSONValue& value);
  /// Both members, always.
  JSONValue encode() const;

  /// Both texts compare under canonical equivalence.
  bool operator==(const RomajiRule& other) const;
};

/// "RomajiRule(keysLength: N, kanaLength: M)", in characters; never the texts.
std::string description(const RomajiRule& rule);
std::ostream& operator<<(std::ostream& out, const RomajiRule& rule);

/// A romaji-to-kana table with the set of every proper prefix of its keys. Immutable once built;
/// compositions share one table through `std::shared_ptr<const RomajiTable>`.
class RomajiTable {
 public:
  /// Key text to kana; keys are found under canonical equivalence.
  using Entries =
      std::unordered_map<std::string, std::string, text::CanonicalHash, text::CanonicalEqual>;
  using Prefixes = std::unordered_set<std::string, text::CanonicalHash, text::CanonicalEqual>;

  /// Builds `prefixes` (the first 1 … length − 1 characters of every key) and `longestKey` (0
  /// for no entries) from the entries.
  explicit RomajiTable(Entries entries);

  const Entries& entries() const { return entries_; }
  /// Every non-empty proper prefix of every key: a text here may still be completed by more
  /// letters.
  const Prefixes& prefixes() const { return prefixes_; }
  /// Length in characters of the longest key; 0 for an empty table.
  std::int64_t longestKey() const { return longestKey_; }
  /// Every kana of the table is non-empty simple text (`text::isSimpleText`) without a CR: each
  /// of its scalars is then a character of its own, before and after any other such text. True
  /// for an empty table.
  bool hasSimpleKana() const { return hasSimpleKana_; }

  /// What the table holds for `keys`, found with one look-up: its kana (null when `keys` is no
  /// key) and whether it is in `prefixes`.
  struct Lookup {
    const std::string* kana = nullptr;
    bool isPrefix = false;
    /// The characters of `kana` when it is simple text (see `text::isSimpleText`), else -1.
    std::int64_t simpleKanaLength = -1;
    /// The last scalar of `kana` when it is simple text, else 0.
    char32_t kanaEnd = 0;
  };
  Lookup lookup(std::string_view keys) const;

  /// What `lookup` holds for an ASCII text of the table, kept in a form that the buffer's per-key
  /// path reads without a hash or a text.
  class Step {
   public:
    bool hasKana() const { return hasKana_; }
    bool isPrefix() const { return isPrefix_; }
    /// As in `Lookup`.
    std::int64_t simpleKanaLength() const { return simpleKanaLength_; }
    char32_t kanaEnd() const { return kanaEnd_; }

   private:
    friend class RomajiTable;
    std::uint32_t kanaOffset_ = 0;
    std::uint32_t kanaBytes_ = 0;
    std::int32_t simpleKanaLength_ = -1;
    char32_t kanaEnd_ = 0;
    // The row of the texts one byte longer; -1 for none.
    std::int32_t row_ = -1;
    bool hasKana_ = false;
    bool isPrefix_ = false;
  };
  /// The step for `pending` followed by `next`, found a byte at a time; its fields are what
  /// `lookup` gives for that text. Null when the text is not ASCII, or when `lookup` finds nothing
  /// for it (a step with neither kana nor prefix may also stand for nothing).
  const Step* step(std::string_view pending, char next) const {
    std::uint32_t node = 0;
    for (const char c : pending) {
      node = child(node, c);
      if (node == 0) return nullptr;
    }
    node = child(node, next);
    return node == 0 ? nullptr : &steps_[node];
  }
  /// The kana of a step that has one.
  std::string_view kana(const Step& step) const {
    return std::string_view(stepKana_).substr(step.kanaOffset_, step.kanaBytes_);
  }

  /// The built-in table, built once on first use and shared by every caller; the reference and
  /// the table it points to never change.
  static const std::shared_ptr<const RomajiTable>& standard();

  /// The standard table with the valid rules of `adding` set over it in list order (a later rule
  /// replaces an earlier one with the same keys and a standard entry with its keys; invalid rules
  /// are skipped; no standard entry is removed). An empty list gives the standard table itself.
  static std::shared_ptr<const RomajiTable> standard(std::span<const RomajiRule> adding);

  /// The same entries, kana compared under canonical equivalence (prefixes and longest key follow
  /// from the entries).
  bool operator==(const RomajiTable& other) const;

 private:
  struct IndexEntry {
    std::optional<std::string> kana;
    bool isPrefix = false;
    std::int64_t simpleKanaLength = -1;
    char32_t kanaEnd = 0;
  };

  // Up to seven ASCII bytes and their count in one word (never 0); none for any other text.
  static std::optional<std::uint64_t> packedASCII(std::string_view keys);
  std::size_t slotOf(std::uint64_t packed) const;
  // `lookup` for a text that is not short ASCII; out of line, so that the typed keys' path stays
  // as compact as it was.
  [[gnu::noinline]] Lookup lookupIndex(std::string_view keys) const;
  void buildSteps();
  // The step one byte after `node`; 0 (the empty text, never a child) for none.
  std::uint32_t child(std::uint32_t node, char c) const {
    const auto byte = static_cast<unsigned char>(c);
    const std::int32_t row = steps_[node].row_;
    if (byte >= 0x80 || row < 0) return 0;
    return stepChildren_[static_cast<std::size_t>(row) * stepStride_ + stepClasses_[byte]];
  }

  Entries entries_;
  Prefixes prefixes_;
  std::int64_t longestKey_ = 0;
  bool hasSimpleKana_ = true;
  // Every key and every prefix: the buffer asks both questions of each key it types.
  std::unordered_map<std::string, IndexEntry, text::CanonicalHash, text::CanonicalEqual> index_;
  // Every text of the index is equivalent to an ASCII text, as the keys of the standard table and
  // of valid rules are.
  bool asciiIndex_ = true;
  // The same for short ASCII texts, which is what typed romaji is, packed into one word each and
  // found by open addressing: the buffer looks up on every key, and typo search on every
  // candidate key. A slot key is 0 when the slot is empty. Entries are held by value, so that a
  // copy of the table stands on its own.
  std::vector<std::uint64_t> slotKeys_;
  std::vector<IndexEntry> slotEntries_;
  int slotShift_ = 64;
  // The ASCII texts of the index as a tree of steps, the empty text first (its own row 0): what
  // a typed letter after the pending letters gives is one row read per letter. Bytes are
  // numbered by class (0 for a byte no key holds, whose column is always empty), so that a row
  // holds only the bytes in use.
  std::vector<Step> steps_{Step{}};
  std::vector<std::uint32_t> stepChildren_;
  std::array<std::uint8_t, 0x80> stepClasses_{};
  std::size_t stepStride_ = 1;
  std::string stepKana_;
};

/// "RomajiTable(entries: N)".
std::string description(const RomajiTable& table);
std::ostream& operator<<(std::ostream& out, const RomajiTable& table);

}  // namespace yorune

template <>
struct std::hash<yorune::RomajiRule> {
  /// Canonically equivalent rules hash alike.
  std::size_t operator()(const yorune::RomajiRule& rule) const noexcept;
};
