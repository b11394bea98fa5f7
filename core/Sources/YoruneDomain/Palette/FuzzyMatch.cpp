#include "YoruneDomain/Palette/FuzzyMatch.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune::FuzzyMatch {
namespace {

constexpr auto kScores = DefaultSettings::fuzzyMatchScores;

// A cell without an alignment. It is never added to: every step tests for it first, so no sum
// can overflow from it.
constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::min();

constexpr bool isDelimiter(char32_t c) {
  switch (c) {
    case '-':
    case '_':
    case ':':
    case '.':
    case '/':
    case '(':
    case ')':
    case ',':
    case '&':
    case '\'':
    case '+':
      return true;
    default:
      return false;
  }
}

bool isWhitespace(char32_t c) {
  if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
  return text::isWhiteSpace(c);
}

std::int64_t bonusAfter(char32_t previous) {
  if (isWhitespace(previous)) return kScores.boundaryWhite;
  if (isDelimiter(previous)) return kScores.boundary;
  return 0;
}

// Rows for candidates up to this length live on the stack.
constexpr std::size_t kInlineLength = 64;

// The largest bonus of the positions in `cells`.
std::int64_t largestBonus(std::uint64_t cells, const WordStarts& starts) {
  // Position 0 earns the bonus after whitespace.
  if ((cells & (starts.afterWhitespace | 1)) != 0) return kScores.boundaryWhite;
  return (cells & starts.afterDelimiter) != 0 ? kScores.boundary : 0;
}

// An upper bound on the best alignment from the cells of each row (the positions each query
// scalar may take) without aligning: each scalar takes the best its row allows on its own. A
// cell right after one of the row before may extend a run, earning the run's bonus at most; any
// cell may follow the nearest cell of the row before at least two before it after a gap, paying
// for every scalar skipped and earning its own bonus. A run's bonus is at most the largest
// bonus of a cell that starts one. With no run through every row, at least one scalar follows a
// gap: the one losing least by it.
std::int64_t cellBound(const std::uint64_t* rows, std::size_t n, const WordStarts& starts) {
  static_assert(kScores.gapExtension <= 0 && kScores.gapStart <= 0);
  constexpr std::int64_t kUnreachable = std::numeric_limits<std::int64_t>::min();
  const auto bonusAt = [&](unsigned j) -> std::int64_t {
    if (j == 0 || ((starts.afterWhitespace >> j) & 1) != 0) return kScores.boundaryWhite;
    return ((starts.afterDelimiter >> j) & 1) != 0 ? kScores.boundary : 0;
  };
  std::int64_t run = largestBonus(rows[0], starts);
  std::int64_t total = kScores.match + kScores.firstCharacterMultiplier * run;
  std::uint64_t contiguous = rows[0];
  std::int64_t leastLoss = std::numeric_limits<std::int64_t>::max();
  for (std::size_t k = 1; k < n; ++k) {
    const std::uint64_t previous = rows[k - 1];
    contiguous = (contiguous << 1) & rows[k];
    std::int64_t extended = kUnreachable;
    std::int64_t afterGap = kUnreachable;
    std::int64_t gapBonus = 0;
    for (std::uint64_t at = rows[k]; at != 0; at &= at - 1) {
      const auto j = static_cast<unsigned>(std::countr_zero(at));
      const std::int64_t b = bonusAt(j);
      if (j >= 1 && ((previous >> (j - 1)) & 1) != 0) {
        extended = std::max(extended, kScores.match + std::max({kScores.consecutive, b, run}));
      }
      const std::uint64_t before = j >= 2 ? previous & ((std::uint64_t{1} << (j - 1)) - 1) : 0;
      if (before != 0) {
        const auto i = static_cast<unsigned>(63 - std::countl_zero(before));
        afterGap =
            std::max(afterGap, kScores.match + kScores.gapStart +
                                   static_cast<std::int64_t>(j - i - 2) * kScores.gapExtension + b);
        gapBonus = std::max(gapBonus, b);
      }
    }
    const std::int64_t best = std::max(extended, afterGap);
    if (best == kUnreachable) return kUnreachable;
    total += best;
    if (afterGap == kUnreachable) {
      // Only runs reach this row; the run keeps its bonus.
      continue;
    }
    if (extended == kUnreachable) {
      leastLoss = 0;
      run = gapBonus;
    } else {
      leastLoss = std::min(leastLoss, best - afterGap);
      run = std::max(run, gapBonus);
    }
  }
  if (contiguous == 0 && leastLoss != std::numeric_limits<std::int64_t>::max()) {
    total -= leastLoss;
  }
  return total;
}

// Where each of the `distinct` scalars lies in a `candidate` of at most 64 scalars, one bit a
// position, into `places`: one pass over the candidate, four or sixteen scalars at a time where
// the processor compares four at once, the rest one by one.
void findPlaces(std::span<const char32_t> candidate, std::span<const char32_t> distinct,
                std::uint64_t* places) {
  const std::size_t m = candidate.size();
  const std::size_t distinctCount = distinct.size();
  std::fill_n(places, distinctCount, std::uint64_t{0});
  std::size_t j = 0;
#if defined(__SSE2__)
  __m128i wanted[AlignmentQuery::kMaximumLength];
  for (std::size_t d = 0; d < distinctCount; ++d) {
    wanted[d] = _mm_set1_epi32(static_cast<int>(distinct[d]));
  }
  const auto load = [&](std::size_t at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(candidate.data() + at));
  };
  for (; j + 16 <= m; j += 16) {
    const __m128i c0 = load(j), c1 = load(j + 4), c2 = load(j + 8), c3 = load(j + 12);
    for (std::size_t d = 0; d < distinctCount; ++d) {
      // Lanes of all ones or zeros, narrowed to one byte each and gathered, one bit a scalar.
      const __m128i low =
          _mm_packs_epi32(_mm_cmpeq_epi32(c0, wanted[d]), _mm_cmpeq_epi32(c1, wanted[d]));
      const __m128i high =
          _mm_packs_epi32(_mm_cmpeq_epi32(c2, wanted[d]), _mm_cmpeq_epi32(c3, wanted[d]));
      const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
      places[d] |= static_cast<std::uint64_t>(bits) << j;
    }
  }
  for (; j + 4 <= m; j += 4) {
    const __m128i c = load(j);
    for (std::size_t d = 0; d < distinctCount; ++d) {
      const auto bits = static_cast<std::uint32_t>(
          _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(c, wanted[d]))));
      places[d] |= static_cast<std::uint64_t>(bits) << j;
    }
  }
#endif
  for (; j < m; ++j) {
    for (std::size_t d = 0; d < distinctCount; ++d) {
      places[d] |= static_cast<std::uint64_t>(candidate[j] == distinct[d]) << j;
    }
  }
}

// Row k's cells lie between the earliest place its scalar can follow the ones before it and
// the latest place that leaves room for the ones after: no other cell is part of a whole
// alignment. With no earliest place the query is no subsequence, and this returns false; the
// `n` rows, each query scalar's places, keep only those cells otherwise.
bool keepWholeAlignments(std::uint64_t* rows, std::size_t n) {
  std::uint64_t after = 0;  // positions past the previous row's earliest cell
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint64_t open = k == 0 ? rows[0] : rows[k] & after;
    if (open == 0) return false;
    const auto earliest = static_cast<unsigned>(std::countr_zero(open));
    rows[k] = open;
    after = earliest == 63 ? 0 : ~std::uint64_t{0} << (earliest + 1);
  }
  std::uint64_t before = ~std::uint64_t{0};  // positions before the next row's latest cell
  for (std::size_t k = n; k-- > 0;) {
    rows[k] &= before;
    const auto latest = static_cast<unsigned>(63 - std::countl_zero(rows[k]));
    before = (std::uint64_t{1} << latest) - 1;
  }
  return true;
}

// The best alignment through the cells of the `n` rows, as `keepWholeAlignments` leaves them, of
// a candidate whose bonuses `starts` gives; none when no cell of the last row is reached.
std::optional<std::int64_t> alignRows(const std::uint64_t* rows, std::size_t n,
                                      const WordStarts& starts) {
  const auto bonusAt = [&](std::size_t j) -> std::int32_t {
    if (j == 0 || ((starts.afterWhitespace >> j) & 1) != 0) return kScores.boundaryWhite;
    return ((starts.afterDelimiter >> j) & 1) != 0 ? kScores.boundary : 0;
  };
  constexpr std::int32_t kMatch = kScores.match;
  constexpr std::int32_t kFirst = kScores.firstCharacterMultiplier;
  if (n == 1) {
    std::int32_t best = std::numeric_limits<std::int32_t>::min();
    for (std::uint64_t at = rows[0]; at != 0; at &= at - 1) {
      best =
          std::max(best, kMatch + kFirst * bonusAt(static_cast<std::size_t>(std::countr_zero(at))));
    }
    return best;
  }

  // Row by row over the cells whose scalar matches the row's, which are few: a cell follows the
  // previous row's cell right before it (a run) or any of its cells at least two before (a gap,
  // costing one more for each scalar past the first skipped), so the best gap into a cell is a
  // running maximum over the previous row swept in position order. Cells are 32-bit: no sum
  // over at most 64 positions comes near their range.
  constexpr std::int32_t kGapStart = kScores.gapStart;
  constexpr std::int32_t kGapExtension = kScores.gapExtension;
  constexpr std::int32_t kConsecutive = kScores.consecutive;
  std::int32_t scores[2][64];
  std::int32_t runs[2][64];
  std::int32_t* score = scores[0];
  std::int32_t* run = runs[0];
  std::int32_t* nextScore = scores[1];
  std::int32_t* nextRun = runs[1];
  std::uint64_t cells = rows[0];
  for (std::uint64_t at = cells; at != 0; at &= at - 1) {
    const auto j = static_cast<std::size_t>(std::countr_zero(at));
    run[j] = bonusAt(j);
    score[j] = kMatch + kFirst * run[j];
  }
  for (std::size_t k = 1; k < n; ++k) {
    std::uint64_t nextCells = 0;
    std::uint64_t pending = cells;
    bool hasGap = false;
    // The best of score[i] + kGapStart + (j - 2 - i) * kGapExtension, less the part from j.
    std::int32_t gapBase = 0;
    for (std::uint64_t at = rows[k]; at != 0; at &= at - 1) {
      const auto j = static_cast<std::size_t>(std::countr_zero(at));
      for (; pending != 0 && static_cast<std::size_t>(std::countr_zero(pending)) + 2 <= j;
           pending &= pending - 1) {
        const auto i = static_cast<std::int32_t>(std::countr_zero(pending));
        const std::int32_t base = score[i] + kGapStart - (i + 2) * kGapExtension;
        gapBase = hasGap ? std::max(gapBase, base) : base;
        hasGap = true;
      }
      const bool follows = ((cells >> (j - 1)) & 1) != 0;
      if (!follows && !hasGap) continue;
      const std::int32_t bonusHere = bonusAt(j);
      std::int32_t cell = 0;
      if (follows) {
        cell = score[j - 1] + kMatch + std::max({kConsecutive, bonusHere, run[j - 1]});
        nextRun[j] = run[j - 1];
      }
      if (hasGap) {
        const std::int32_t viaGap =
            gapBase + static_cast<std::int32_t>(j) * kGapExtension + kMatch + bonusHere;
        if (!follows || viaGap > cell) {
          cell = viaGap;
          nextRun[j] = bonusHere;
        }
      }
      nextScore[j] = cell;
      nextCells |= std::uint64_t{1} << j;
    }
    if (nextCells == 0) return std::nullopt;
    cells = nextCells;
    std::swap(score, nextScore);
    std::swap(run, nextRun);
  }
  std::int32_t best = std::numeric_limits<std::int32_t>::min();
  for (std::uint64_t at = cells; at != 0; at &= at - 1) {
    best = std::max(best, score[std::countr_zero(at)]);
  }
  return best;
}

}  // namespace

bool isWordSeparator(char32_t scalar) { return isWhitespace(scalar) || isDelimiter(scalar); }

std::int64_t positionBonus(std::span<const char32_t> candidate, std::size_t position) {
  return position == 0 ? kScores.boundaryWhite : bonusAfter(candidate[position - 1]);
}

std::optional<Kind> kindFromRawValue(std::int64_t rawValue) {
  if (rawValue < 0 || rawValue > 4) return std::nullopt;
  return static_cast<Kind>(rawValue);
}

std::ostream& operator<<(std::ostream& out, const Match& match) {
  return out << "Match(kind: " << name(match.kind) << ", score: " << match.score << ")";
}

std::vector<char32_t> normalized(std::string_view text) {
  std::vector<char32_t> result;
  result.reserve(text.size());
  appendNormalized(text, result);
  return result;
}

void appendNormalized(std::string_view text, std::vector<char32_t>& result) {
  for (std::size_t offset = 0; offset < text.size();) {
    const auto byte = static_cast<unsigned char>(text[offset]);
    if (byte < 0x80) {
      ++offset;
      result.push_back(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
      continue;
    }
    // Kana are read in place: a lead byte E3 with two continuation bytes is always a valid
    // scalar of U+3000 to U+3FFF, and the kana blocks have no case.
    if (byte == 0xE3 && offset + 2 < text.size() &&
        (static_cast<unsigned char>(text[offset + 1]) & 0xC0) == 0x80 &&
        (static_cast<unsigned char>(text[offset + 2]) & 0xC0) == 0x80) {
      const char32_t kana = 0x3000 | (static_cast<char32_t>(text[offset + 1] & 0x3F) << 6) |
                            static_cast<char32_t>(text[offset + 2] & 0x3F);
      if (kana >= 0x3041 && kana <= 0x30FF) {
        offset += 3;
        result.push_back(kana >= 0x30A1 && kana <= 0x30F6 ? kana - 0x60 : kana);
        continue;
      }
    }
    const char32_t scalar = text::decodeScalar(text, offset);
    if (scalar >= 0x30A1 && scalar <= 0x30F6) {
      result.push_back(scalar - 0x60);
    } else if (scalar >= 0x3041 && scalar <= 0x309F) {
      result.push_back(scalar);  // Hiragana has no case.
    } else {
      const std::size_t first = result.size();
      text::appendLowercaseMapping(scalar, result);
      for (std::size_t i = first; i < result.size(); ++i) {
        if (result[i] >= 0x30A1 && result[i] <= 0x30F6) result[i] -= 0x60;
      }
    }
  }
}

bool isSubsequence(std::span<const char32_t> query, std::span<const char32_t> candidate) {
  // Each query scalar is looked for from past the last one found; the search gives up once fewer
  // scalars are left than are still wanted.
  if (candidate.size() < query.size()) return false;
  const char32_t* at = candidate.data();
  const char32_t* const end = at + candidate.size();
  for (std::size_t k = 0; k < query.size(); ++k) {
    const char32_t wanted = query[k];
    const char32_t* const last = end - (query.size() - 1 - k);
    while (at < last && *at != wanted) ++at;
    if (at >= last) return false;
    ++at;
  }
  return true;
}

std::optional<Kind> contiguousKind(std::span<const char32_t> query,
                                   std::span<const char32_t> candidate) {
  const std::size_t n = query.size();
  const std::size_t m = candidate.size();
  if (n == 0 || m < n) return std::nullopt;
  // Plain loops: the query is a handful of scalars, too short for a library compare to pay off.
  const auto occursAt = [&](std::size_t p) {
    for (std::size_t i = 0; i < n; ++i) {
      if (candidate[p + i] != query[i]) return false;
    }
    return true;
  };
  if (occursAt(0)) return m == n ? Kind::exact : Kind::prefix;
  bool occurs = false;
  const char32_t first = query[0];
  for (std::size_t p = 1; p + n <= m; ++p) {
    if (candidate[p] != first || !occursAt(p)) continue;
    if (isWordSeparator(candidate[p - 1])) return Kind::wordPrefix;
    occurs = true;
  }
  if (occurs) return Kind::substring;
  return std::nullopt;
}

Kind kindOfSubsequence(std::span<const char32_t> query, std::span<const char32_t> candidate) {
  return contiguousKind(query, candidate).value_or(Kind::scattered);
}

std::optional<std::int64_t> alignmentScore(std::span<const char32_t> query,
                                           std::span<const char32_t> candidate) {
  const std::size_t n = query.size();
  if (n == 0 || !isSubsequence(query, candidate)) return std::nullopt;

  // Only the window from the first occurrence of the first query scalar to the last occurrence
  // of the last one can hold an alignment: cells before it have none, and cells after it add
  // nothing to the last row. Its bonuses still look at the scalar before each position.
  std::size_t lo = 0;
  while (candidate[lo] != query[0]) ++lo;
  std::size_t hi = candidate.size();
  while (candidate[hi - 1] != query[n - 1]) --hi;
  const auto bonusAt = [&](std::size_t j) {
    return j == 0 ? kScores.boundaryWhite : bonusAfter(candidate[j - 1]);
  };

  if (n == 1) {
    std::int64_t best = kNone;
    for (std::size_t j = lo; j < hi; ++j) {
      if (candidate[j] == query[0]) {
        best = std::max(best, kScores.match + kScores.firstCharacterMultiplier * bonusAt(j));
      }
    }
    return best;
  }

  const std::span<const char32_t> c = candidate.subspan(lo, hi - lo);
  const std::size_t m = c.size();
  std::int64_t inlineCells[4 * kInlineLength];
  std::unique_ptr<std::int64_t[]> heapCells;
  std::int64_t* cells = inlineCells;
  if (m > kInlineLength) {
    heapCells = std::make_unique<std::int64_t[]>(4 * m);
    cells = heapCells.get();
  }
  std::int64_t* bonus = cells;
  std::int64_t* score = cells + m;
  std::int64_t* run = cells + 2 * m;
  std::int64_t* next = cells + 3 * m;
  // The run bonuses of both rows share one array: cell j of the new row needs only cell j - 1 of
  // the old one, saved before it is overwritten. The scores need two rows, since the gap reads
  // the old row two cells back. A run bonus is read only beside a score with an alignment.
  // Window position 0 is matched only by the first query scalar: no earlier cell can lead to it,
  // which also keeps the candidate's own position 0 out of the later rows.

  for (std::size_t j = 0; j < m; ++j) bonus[j] = bonusAt(lo + j);

  for (std::size_t j = 0; j < m; ++j) {
    if (c[j] == query[0]) {
      score[j] = kScores.match + kScores.firstCharacterMultiplier * bonus[j];
      run[j] = bonus[j];
    } else {
      score[j] = kNone;
    }
  }

  for (std::size_t k = 1; k < n; ++k) {
    next[0] = kNone;
    std::int64_t gap = kNone;
    std::int64_t previousRun = run[0];
    for (std::size_t j = 1; j < m; ++j) {
      if (j >= 2) {
        const std::int64_t extended = gap == kNone ? kNone : gap + kScores.gapExtension;
        const std::int64_t started =
            score[j - 2] == kNone ? kNone : score[j - 2] + kScores.gapStart;
        gap = std::max(extended, started);
      }
      const std::int64_t runBefore = previousRun;  // run[j - 1] of the old row.
      previousRun = run[j];
      std::int64_t cell = kNone;
      if (c[j] == query[k]) {
        if (score[j - 1] != kNone) {
          cell =
              score[j - 1] + kScores.match + std::max({kScores.consecutive, bonus[j], runBefore});
          run[j] = runBefore;
        }
        if (gap != kNone) {
          const std::int64_t viaGap = gap + kScores.match + bonus[j];
          if (cell == kNone || viaGap > cell) {
            cell = viaGap;
            run[j] = bonus[j];
          }
        }
      }
      next[j] = cell;
    }
    std::swap(score, next);
  }

  std::int64_t best = kNone;
  for (std::size_t j = 0; j < m; ++j) best = std::max(best, score[j]);
  if (best == kNone) return std::nullopt;
  return best;
}

WordStarts wordStarts(std::span<const char32_t> candidate) {
  WordStarts starts;
  const std::size_t end = std::min<std::size_t>(candidate.size(), 64);
  for (std::size_t p = 1; p < end; ++p) {
    if (isWhitespace(candidate[p - 1])) {
      starts.afterWhitespace |= std::uint64_t{1} << p;
    } else if (isDelimiter(candidate[p - 1])) {
      starts.afterDelimiter |= std::uint64_t{1} << p;
    }
  }
  return starts;
}

std::optional<std::int64_t> alignmentScore(std::span<const char32_t> query,
                                           std::span<const char32_t> candidate,
                                           const WordStarts& starts) {
  if (candidate.size() > 64 || query.size() > AlignmentQuery::kMaximumLength) {
    return alignmentScore(query, candidate);
  }
  return AlignmentQuery(query).score(candidate, starts);
}

AlignmentQuery::AlignmentQuery(std::span<const char32_t> query) : query_(query) {
  if (query.size() > kMaximumLength) return;
  for (std::size_t k = 0; k < query.size(); ++k) {
    std::size_t d = 0;
    while (d < distinctCount_ && distinct_[d] != query[k]) ++d;
    if (d == distinctCount_) distinct_[distinctCount_++] = query[k];
    positions_[d] |= std::uint32_t{1} << k;
  }
}

std::optional<std::int64_t> AlignmentQuery::score(std::span<const char32_t> candidate,
                                                  const WordStarts& starts,
                                                  std::int64_t floor) const {
  const std::size_t n = query_.size();
  const std::size_t m = candidate.size();
  if (m > 64 || n > kMaximumLength) return alignmentScore(query_, candidate);
  if (n == 0 || n > m) return std::nullopt;
  // A scan that gives up at the first missing scalar rejects most candidates for less than the
  // pass finding every query scalar's places.
  if (!isSubsequence(query_, candidate)) return std::nullopt;

  std::uint64_t places[kMaximumLength];
  findPlaces(candidate, std::span<const char32_t>(distinct_.data(), distinctCount_), places);
  std::uint64_t rows[kMaximumLength];
  for (std::size_t d = 0; d < distinctCount_; ++d) {
    for (std::uint32_t at = positions_[d]; at != 0; at &= at - 1) {
      rows[std::countr_zero(at)] = places[d];
    }
  }
  if (!keepWholeAlignments(rows, n)) return std::nullopt;
  if (n > 1 && floor > std::numeric_limits<std::int64_t>::min() &&
      cellBound(rows, n, starts) < floor) {
    return std::nullopt;
  }
  return alignRows(rows, n, starts);
}

std::optional<Match> match(std::span<const char32_t> query, std::span<const char32_t> candidate) {
  if (query.empty() || candidate.size() < query.size()) return std::nullopt;
  const std::optional<std::int64_t> score = alignmentScore(query, candidate);
  if (!score) return std::nullopt;
  return Match{kindOfSubsequence(query, candidate), *score};
}

}  // namespace yorune::FuzzyMatch
