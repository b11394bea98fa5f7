#pragma once

// The nine lists the user edits row by row, exports and imports, and the one rule for adding or
// replacing an element of a user-edited list.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "YoruneDomain/Correction/CorrectionCustomization.h"
#include "YoruneDomain/Correction/WordLanguage.h"
#include "YoruneDomain/Romaji/RomajiTable.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/FunctionRef.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

struct Settings;

/// A list of the settings that the user edits row by row; stored by case name.
enum class RuleList {
  correctionRules,
  exceptions,
  englishWords,
  japaneseWords,
  romaji,
  symbolSequences,
  symbolReadings,
  englishTerms,
  hiddenPredictions,
};

constexpr std::array<std::string_view, 9> caseNames(RuleList) {
  return {"correctionRules", "exceptions",     "englishWords", "japaneseWords",    "romaji",
          "symbolSequences", "symbolReadings", "englishTerms", "hiddenPredictions"};
}

/// The name of the list's export file: ".tsv" for the lists with a value column, ".txt" for the
/// others.
std::string_view exportFileName(RuleList list);

std::ostream& operator<<(std::ostream& out, RuleList list);

/// One row of an edited list as shown and exported; one-column lists leave `value` empty.
struct RuleListRow {
  std::string key;
  std::string value;

  /// Both texts under canonical equivalence.
  bool operator==(const RuleListRow& other) const;
};

/// "RuleListRow(keyLength: K, valueLength: V)", in characters; never the texts.
std::ostream& operator<<(std::ostream& out, const RuleListRow& row);

/// The list's rows in list order; one-column lists give empty values. The symbol lists give the
/// enabled editor items of their kind: the built-in rules with the user's changes, then the
/// user's own rules.
std::vector<RuleListRow> rows(RuleList list, const Settings& settings);

/// Merges imported rows into the list, in row order, and returns how many were accepted. Each
/// row becomes an element (trimmed and lowercased where the list's keys are), is upserted with
/// the list's validity test and limit, and later rows win; invalid rows and new keys beyond the
/// limit are skipped and not counted. Words forced into one language leave the other's list.
/// Symbol rows go through `SymbolRuleEditing::save`, which counts a row equal to a built-in rule
/// as accepted without storing it.
std::int64_t merge(RuleList list, std::span<const RuleListRow> rows, Settings& settings);

/// A word for the English or Japanese word lists: trimmed, then lowercased.
std::string languageWord(std::string_view word);

/// Upserts `languageWord` of each word into the list of `language`, then removes from the other
/// list every made word the list now holds; returns how many upserts were accepted.
std::int64_t mergeLanguageWords(std::span<const std::string> words, Settings& settings,
                                WordLanguage language);

namespace RuleListEditing {

/// The key of an element, as a view into the element itself (never a temporary).
template <class Element>
using KeyFunction = FunctionRef<std::string_view(const Element&)>;
template <class Element>
using ValidityTest = FunctionRef<bool(const Element&)>;

namespace detail {

/// The positions of a list by key (canonical equivalence), for a merge of many elements in one
/// pass: the first position of each key, and the later positions holding the same key.
class KeyIndex {
 public:
  /// Indexes positions 0 to `count` − 1; `capacity` is the most positions it will hold.
  KeyIndex(std::size_t count, std::size_t capacity,
           FunctionRef<std::string_view(std::size_t)> keyAt);

  /// The first position holding `key`; none when no position does.
  std::optional<std::size_t> first(std::string_view key) const;
  /// Calls `remove` for every later position that held the key of `first`, and forgets them.
  void takeDuplicates(std::size_t first, FunctionRef<void(std::size_t)> remove);
  /// Indexes `position`, whose key no indexed position holds.
  void add(std::size_t position);

 private:
  static constexpr std::uint32_t none = UINT32_MAX;
  struct Slot {
    std::uint32_t position = none;
    std::uint32_t hash = 0;
  };
  FunctionRef<std::string_view(std::size_t)> keyAt_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> nextDuplicate_;
  std::size_t slotIndex(std::string_view key, std::uint32_t hash) const;
};

}  // namespace detail

/// Adds `element`, or replaces the element keyed `replacing` (the key of the element being
/// edited; none for an addition) or else the one with the same key: the element takes the place
/// of the first such element (or the end when that place is beyond the shortened list), and
/// every element with either key is removed. A new key is refused when the list already holds
/// `limit` elements or more. False, with `list` unchanged, for an invalid or refused element.
/// Keys compare under canonical equivalence, case kept. The place is found before the removal,
/// so editing "a" into "b" on b, x, a, y gives x, y, b.
template <class Element>
bool upsert(const Element& element, std::type_identity_t<KeyFunction<Element>> key,
            std::type_identity_t<ValidityTest<Element>> isValid, std::int64_t limit,
            std::optional<std::string_view> replacing, std::vector<Element>& list) {
  if (!isValid(element)) return false;
  // The element and the edited key may live in the list that is about to change.
  Element kept = element;
  const std::string_view newKey = key(kept);
  std::optional<std::string> edited;
  if (replacing) edited.emplace(*replacing);
  const auto firstWith = [&](std::string_view wanted) -> std::optional<std::size_t> {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (text::canonicallyEqual(key(list[i]), wanted)) return i;
    }
    return std::nullopt;
  };
  std::optional<std::size_t> position;
  if (edited) position = firstWith(*edited);
  if (!position) position = firstWith(newKey);
  if (!position) {
    if (static_cast<std::int64_t>(list.size()) >= limit) return false;
    list.push_back(std::move(kept));
    return true;
  }
  std::erase_if(list, [&](const Element& other) {
    const std::string_view otherKey = key(other);
    return text::canonicallyEqual(otherKey, newKey) ||
           (edited && text::canonicallyEqual(otherKey, *edited));
  });
  const std::size_t at = std::min(*position, list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(kept));
  return true;
}

/// Upserts each element in order with no edited key, and returns how many upserts returned
/// true. One pass over an index of the keys, so the result equals that of the single upserts at
/// a cost linear in the sizes. `elements` must not lie in `list`.
template <class Element>
std::int64_t merge(std::span<const Element> elements,
                   std::type_identity_t<KeyFunction<Element>> key,
                   std::type_identity_t<ValidityTest<Element>> isValid, std::int64_t limit,
                   std::vector<Element>& list) {
  const auto keyAt = [&](std::size_t position) { return key(list[position]); };
  detail::KeyIndex index(list.size(), list.size() + elements.size(), keyAt);
  std::vector<bool> removed(list.size(), false);
  std::int64_t live = static_cast<std::int64_t>(list.size());
  std::int64_t accepted = 0;
  for (const Element& element : elements) {
    if (!isValid(element)) continue;
    // With no edited key, an upsert of a key already held replaces its first element in place
    // and drops the later ones; a new key is appended while there is room.
    if (const std::optional<std::size_t> first = index.first(key(element))) {
      list[*first] = element;
      index.takeDuplicates(*first, [&](std::size_t position) {
        removed[position] = true;
        --live;
      });
      ++accepted;
      continue;
    }
    if (live >= limit) continue;
    list.push_back(element);
    removed.push_back(false);
    ++live;
    index.add(list.size() - 1);
    ++accepted;
  }
  if (live != static_cast<std::int64_t>(list.size())) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (removed[i]) continue;
      if (kept != i) list[kept] = std::move(list[i]);
      ++kept;
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
  }
  return accepted;
}

/// True for a correction exception of 1 to 64 characters (`maximumExceptionLength`).
bool isValidException(std::string_view text);

/// True for a hidden prediction of 1 to 64 characters (`maximumHiddenPredictionLength`) with no
/// tab and no character that begins with a line break (LF, VT, FF, CR, NEL, LS, PS).
bool isValidHiddenPrediction(std::string_view text);

/// The rule with `typed` trimmed and lowercased and `word` trimmed.
CorrectionRule correctionRule(std::string_view typed, std::string_view word);

/// The rule with `keys` trimmed and lowercased and `kana` trimmed.
RomajiRule romajiRule(std::string_view keys, std::string_view kana);

}  // namespace RuleListEditing

}  // namespace yorune
