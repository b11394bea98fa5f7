#pragma once

// The palette's fuzzy matcher: whether a typed query matches a name, reading, keyword or
// shortcode, how well, and an alignment score rewarding word starts and runs, with the steps
// the palette search shares. Everything here counts and compares Unicode scalars of normalized
// text.

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>
#include <vector>

#include "YoruneDomain/Support/Borrowing.h"
#include "YoruneDomain/Support/Enumeration.h"

namespace yorune::FuzzyMatch {

/// How a query matches, from worst to best.
enum class Kind { scattered, substring, wordPrefix, prefix, exact };

constexpr std::array<std::string_view, 5> caseNames(Kind) {
  return {"scattered", "substring", "wordPrefix", "prefix", "exact"};
}

/// The kind of raw value 0 to 4; none for any other value.
std::optional<Kind> kindFromRawValue(std::int64_t rawValue);

struct Match {
  Kind kind = Kind::scattered;
  std::int64_t score = 0;

  bool operator==(const Match&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Match& match);

/// The text lowercased scalar by scalar (each scalar's full mapping, no context, no locale), then
/// katakana U+30A1 to U+30F6 folded to hiragana; the prolonged sound mark and half-width katakana
/// stay. Ill-formed bytes become U+FFFD.
std::vector<char32_t> normalized(std::string_view text);

/// `normalized(text)` appended to `scalars`.
void appendNormalized(std::string_view text, std::vector<char32_t>& scalars);

/// How `query` matches `candidate`, both normalized; none when the query is empty, longer than
/// the candidate, or not a subsequence of it. A contiguous occurrence right after whitespace or
/// one of "-_:./(),&'+" is a word prefix; the start of the candidate is a prefix.
std::optional<Match> match(std::span<const char32_t> query, std::span<const char32_t> candidate);

// The matcher's inner steps, which the palette search shares so that it can take the kind from an
// occurrence scan alone and align only where the score counts.

/// True when the scalars of `query` occur in order in `candidate`.
bool isSubsequence(std::span<const char32_t> query, std::span<const char32_t> candidate);

/// The kind of a contiguous occurrence of a non-empty `query` in `candidate`: exact, prefix,
/// word prefix or substring; none when the query does not occur contiguously.
std::optional<Kind> contiguousKind(std::span<const char32_t> query,
                                   std::span<const char32_t> candidate);

/// The kind of a match already known to be a subsequence of at most the candidate's length.
Kind kindOfSubsequence(std::span<const char32_t> query, std::span<const char32_t> candidate);

/// The best alignment score of a non-empty `query` in `candidate`; none when it is no
/// subsequence.
std::optional<std::int64_t> alignmentScore(std::span<const char32_t> query,
                                           std::span<const char32_t> candidate);

/// True for a whitespace scalar or one of the delimiters "-_:./(),&'+".
bool isWordSeparator(char32_t scalar);

/// The bonus an alignment earns at `position` of `candidate`, below its size: the most at the
/// start and after whitespace, less after a delimiter, none elsewhere.
std::int64_t positionBonus(std::span<const char32_t> candidate, std::size_t position);

/// The positions below 64 of a candidate that follow a word separator, one bit each, so that an
/// alignment can read its bonuses without testing scalars.
struct WordStarts {
  /// Positions right after whitespace.
  std::uint64_t afterWhitespace = 0;
  /// Positions right after one of the delimiters.
  std::uint64_t afterDelimiter = 0;

  bool operator==(const WordStarts&) const = default;
};

/// The word starts among the first 64 positions of `candidate`.
WordStarts wordStarts(std::span<const char32_t> candidate);

/// `alignmentScore`, reading the bonuses of a candidate of at most 64 scalars from its
/// `wordStarts`; a longer candidate is scored as `alignmentScore` does.
std::optional<std::int64_t> alignmentScore(std::span<const char32_t> query,
                                           std::span<const char32_t> candidate,
                                           const WordStarts& starts);

/// A query read once for aligning it in many candidates: its distinct scalars, each with the
/// query positions holding it, so that one pass over a candidate finds where every query scalar
/// lies. It refers to the query's scalars, which must outlive it: none is made of a temporary.
class AlignmentQuery {
 public:
  /// The longest query read this way; a longer one is aligned as `alignmentScore` does.
  static constexpr std::size_t kMaximumLength = 32;

  explicit AlignmentQuery(std::span<const char32_t> query);
  template <TemporaryOwner<std::span<const char32_t>> Query>
  explicit AlignmentQuery(Query&&) = delete;

  /// `alignmentScore(query, candidate, starts)`: none when the query is empty, longer than the
  /// candidate or no subsequence of it, which needs no test beforehand. With a `floor`, none as
  /// well where the places of the query scalars alone show that no alignment reaches it; a score
  /// below the floor may still be returned.
  std::optional<std::int64_t> score(
      std::span<const char32_t> candidate, const WordStarts& starts,
      std::int64_t floor = std::numeric_limits<std::int64_t>::min()) const;

 private:
  std::span<const char32_t> query_;
  // Each distinct query scalar, with bit k of its positions set when query scalar k is it.
  std::array<char32_t, kMaximumLength> distinct_{};
  std::array<std::uint32_t, kMaximumLength> positions_{};
  std::size_t distinctCount_ = 0;
};

}  // namespace yorune::FuzzyMatch
