#pragma once

// The terms the key-typo search is written in: an edit and what it costs, the caller's score of a
// reading, the keys the search tries, and the readings keys type. Include KeyEditSearch.h, which
// brings it. The search's own stages include this header instead, since KeyEditSearch.cpp
// includes theirs.

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Romaji/RomajiTable.h"
#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/FunctionRef.h"

namespace yorune::KeyEditSearch {

/// What each kind of edit costs; the defaults are `DefaultSettings::keyEditCosts`.
using Costs = DefaultSettings::KeyEditCosts;

/// One edited key sequence with its reading in the table's kana and its unscaled cost.
struct Edit {
  std::string keys;
  std::string reading;
  double cost = 0.0;

  /// All three fields; texts under canonical equivalence.
  bool operator==(const Edit& other) const;
};

/// "Edit(keysLength: K, readingLength: R, cost: C)"; never the texts.
std::ostream& operator<<(std::ostream& out, const Edit& edit);

/// A kana text to a score, higher meaning more plausible Japanese. A non-finite score counts
/// as -60.
using Plausibility = FunctionRef<double(std::string_view)>;

/// The keys tried for insertion and substitution, one character each, in this order. Digits,
/// punctuation and capitals are never inserted.
inline constexpr std::string_view alphabet = "abcdefghijklmnopqrstuvwxyz-";
/// The five vowel keys.
inline constexpr std::string_view vowels = "aiueo";

/// True for one of the characters "a", "i", "u", "e", "o" (lowercase only).
bool isVowel(std::string_view character);

/// True when both characters are keys of the QWERTY rows (digits and "-", then the three letter
/// rows, each staggered) at most one row and one key-width apart. Capitals are on no row.
bool isNeighbor(std::string_view a, std::string_view b);

/// The kana the keys type into a fresh composition with `table`, with any still-pending romaji
/// appended (a lone pending "n" as "ん"); see `typedReading`.
std::string rawReading(std::string_view of, const std::shared_ptr<const RomajiTable>& table);

/// `rawReading`, or none when it is empty or holds an ASCII letter (romaji left unconverted).
/// Other characters ("ー", digits, punctuation) are kept.
std::optional<std::string> reading(std::string_view of,
                                   const std::shared_ptr<const RomajiTable>& table);

/// The reading folded to how it sounds, for comparing two readings: ぢ, づ, を, は, へ read as
/// じ, ず, お, わ, え; う after an o-row kana reads お and い after an e-row kana reads え.
std::string pronunciation(std::string_view of);

/// For every "nn" before a vowel that is not itself preceded by "n", the keys with one more
/// "n" there, so that both readings of the doubled "n" are tried. One "n" per variant; fewer
/// than three keys give none.
std::vector<std::vector<std::string>> nasalVariants(std::span<const std::string_view> of);

/// True when inserting `inserting` before position `at` of `in` completes a syllabic n: the key
/// is "n", it follows a lone "n", and a vowel, "y" or "n" comes after it.
bool isNasalSpelling(std::string_view inserting, std::int64_t at,
                     std::span<const std::string_view> in);

}  // namespace yorune::KeyEditSearch
