#include "YoruneDomain/Palette/FuzzyMatch.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "YoruneDomain/Palette/FuzzyMatchAlignment.h"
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

}  // namespace

bool isWordSeparator(char32_t scalar) { return isWhitespace(scalar) || isDelimiter(scalar); }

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
  for (std::size_t offset = 0; offset < text.size();) {
    const auto byte = static_cast<unsigned char>(text[offset]);
    if (byte < 0x80) {
      ++offset;
      result.push_back(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
      continue;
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
  return result;
}

bool isSubsequence(std::span<const char32_t> query, std::span<const char32_t> candidate) {
  std::size_t k = 0;
  for (std::size_t j = 0; j < candidate.size() && k < query.size(); ++j) {
    if (candidate[j] == query[k]) ++k;
  }
  return k == query.size();
}

Kind kindOfSubsequence(std::span<const char32_t> query, std::span<const char32_t> candidate) {
  const std::size_t n = query.size();
  const std::size_t m = candidate.size();
  if (m == n) return Kind::exact;
  if (std::equal(query.begin(), query.end(), candidate.begin())) return Kind::prefix;
  bool occurs = false;
  for (std::size_t p = 1; p + n <= m; ++p) {
    if (candidate[p] != query[0]) continue;
    if (!std::equal(query.begin(), query.end(), candidate.begin() + static_cast<std::ptrdiff_t>(p)))
      continue;
    if (isWordSeparator(candidate[p - 1])) return Kind::wordPrefix;
    occurs = true;
  }
  return occurs ? Kind::substring : Kind::scattered;
}

std::optional<std::int64_t> alignmentScore(std::span<const char32_t> query,
                                           std::span<const char32_t> candidate) {
  const std::size_t n = query.size();
  const std::size_t m = candidate.size();
  if (n == 0 || !isSubsequence(query, candidate)) return std::nullopt;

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

  bonus[0] = kScores.boundaryWhite;
  for (std::size_t j = 1; j < m; ++j) bonus[j] = bonusAfter(candidate[j - 1]);

  for (std::size_t j = 0; j < m; ++j) {
    if (candidate[j] == query[0]) {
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
      if (j >= k && candidate[j] == query[k]) {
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

std::optional<Match> match(std::span<const char32_t> query, std::span<const char32_t> candidate) {
  if (query.empty() || candidate.size() < query.size()) return std::nullopt;
  const std::optional<std::int64_t> score = alignmentScore(query, candidate);
  if (!score) return std::nullopt;
  return Match{kindOfSubsequence(query, candidate), *score};
}

}  // namespace yorune::FuzzyMatch
