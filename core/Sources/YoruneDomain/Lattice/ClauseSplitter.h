#pragma once

// Cuts a candidate's words into clauses: a clause begins at a content word and carries the
// particles and endings that follow it.

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Input/Candidate.h"

namespace yorune::ClauseSplitter {

/// A clause, or one part of a word list: a text with the reading characters it covers.
struct Clause {
  std::string text{};
  std::int64_t readingCount = 0;

  /// Texts compare under canonical equivalence.
  bool operator==(const Clause& other) const;
};

/// Characters no clause starts with (each scalar one member): the moraic n, the sokuon, small
/// kana in both scripts and both widths, and the long-vowel marks.
inline constexpr std::u32string_view nonInitialCharacters =
    U"んっぁぃぅぇぉゃゅょゎゕゖンッァィゥェォャュョヮヵヶーﾝｯｧｨｩｪｫｬｭｮｰ";
/// Prefixes that stay with the noun they honour.
inline constexpr std::u32string_view honorificPrefixes = U"おご";
/// One-kana particles that may be split off a longer kana word.
inline constexpr std::u32string_view singleParticles = U"はがをにのへとでもや";

/// The clauses of the words in order; words with empty text are passed over. Katakana words in
/// a row, and alphanumeric words in a row, stay in one clause.
std::vector<Clause> clauses(std::span<const Candidate::Word> words);

/// The parts the clauses are merged from, in order, unmerged: each word whole, or cut where a
/// clause starts inside it.
std::vector<Clause> pieces(std::span<const Candidate::Word> words);

/// False exactly for a member of `nonInitialCharacters`.
bool canStartClause(std::string_view character);

std::ostream& operator<<(std::ostream& out, const Clause& clause);

}  // namespace yorune::ClauseSplitter
