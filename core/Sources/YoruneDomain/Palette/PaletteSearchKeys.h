#pragma once

// Internal to the palette search: the masks its index keeps of each key's scalars, the query's
// forms a search tests against them with the bounds they give, and the small steps the index,
// its search and its emoji look-up share. Nothing outside Palette/PaletteSearch*.cpp includes
// this header.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Palette/FuzzyMatch.h"
#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune::detail {

// Each ASCII scalar's bit in a mask: letters and digits each their own, the rest of ASCII
// sharing what is left, so that no digit or sign stands in for a letter in a key's mask.
inline constexpr std::array<unsigned char, 128> kPaletteASCIIBuckets = [] {
  std::array<unsigned char, 128> buckets{};
  for (std::size_t c = 0; c < buckets.size(); ++c) {
    if (c >= 'a' && c <= 'z') {
      buckets[c] = static_cast<unsigned char>(c - 'a');
    } else if (c >= '0' && c <= '9') {
      buckets[c] = static_cast<unsigned char>(26 + (c - '0'));
    } else {
      buckets[c] = static_cast<unsigned char>(36 + c % 28);
    }
  }
  return buckets;
}();

// A scalar's bit in the masks of keys and queries. Beyond ASCII the low bits spread kana and
// other scripts over every bit.
inline std::uint64_t scalarBit(char32_t c) {
  return std::uint64_t{1} << (c < 128 ? kPaletteASCIIBuckets[c] : (c & 63));
}

inline std::uint64_t maskOf(std::span<const char32_t> scalars) {
  std::uint64_t mask = 0;
  for (char32_t c : scalars) mask |= scalarBit(c);
  return mask;
}

// A bit for each scalar (as in `maskOf`) that occurs more than once.
inline std::uint64_t repeatMaskOf(std::span<const char32_t> scalars) {
  std::uint64_t seen = 0;
  std::uint64_t repeated = 0;
  for (char32_t c : scalars) {
    const std::uint64_t bit = scalarBit(c);
    repeated |= seen & bit;
    seen |= bit;
  }
  return repeated;
}

// A bit for a pair of neighbouring scalars (hashed).
inline std::uint64_t pairBit(char32_t first, char32_t second) {
  const std::uint32_t mixed =
      static_cast<std::uint32_t>(first) * 0x9E3779B1u + static_cast<std::uint32_t>(second);
  return std::uint64_t{1} << ((mixed * 0x85EBCA6Bu) >> 26);
}

// A bit for each pair of neighbouring scalars, so that a key lacking one of the query's pairs is
// known to hold no contiguous occurrence without a scan.
inline std::uint64_t pairMaskOf(std::span<const char32_t> scalars) {
  std::uint64_t mask = 0;
  for (std::size_t p = 1; p < scalars.size(); ++p) mask |= pairBit(scalars[p - 1], scalars[p]);
  return mask;
}

// A scalar's bit in a key's quarter masks: its bit in `mask` folded to 32 bits, which keeps the
// letters apart.
inline std::uint32_t quarterBit(char32_t c) {
  const std::uint64_t bit = scalarBit(c);
  return static_cast<std::uint32_t>(bit) | static_cast<std::uint32_t>(bit >> 32);
}

inline std::array<std::uint32_t, 4> quarterMasksOf(std::span<const char32_t> scalars) {
  std::array<std::uint32_t, 4> masks{};
  const std::size_t m = scalars.size();
  for (std::size_t p = 0; p < m; ++p) masks[p * 4 / m] |= quarterBit(scalars[p]);
  return masks;
}

// The UTF-8 text of normalized scalars, the form of a learning key and of an emoji reading.
inline std::string textOf(std::span<const char32_t> scalars) {
  std::string result;
  result.reserve(scalars.size());
  for (char32_t c : scalars) text::appendScalar(result, c);
  return result;
}

// The points a decayed usage score adds to an item.
inline double usageBonus(double usage) {
  if (!(usage > 0)) return 0;
  return std::min(std::log2(usage + 1) * DefaultSettings::paletteUsageBonus.scale,
                  DefaultSettings::paletteUsageBonus.maximum);
}

// MARK: The query

// One form of the query with what every key test needs of it.
struct QueryForm {
  std::span<const char32_t> scalars;
  std::uint64_t mask = 0;
  std::uint64_t repeatMask = 0;
  std::uint64_t pairMask = 0;
  bool allowsScattered = false;
  std::int64_t minimumScatteredScore = 0;
  // Each query scalar's bit in a key's `startMask`, and each neighbouring pair's in its
  // `pairMask`.
  std::vector<std::uint64_t> scalarBits;
  std::vector<std::uint64_t> pairBits;
  // For each query scalar after the first, the bonus of the place right after the one before
  // it, the only bonus it can earn where it extends a run.
  std::vector<std::int64_t> runBonuses;
  // Each query scalar's bit in a key's quarter masks.
  std::vector<std::uint32_t> quarterBits;
  FuzzyMatch::AlignmentQuery alignment;

  QueryForm(std::span<const char32_t> q, bool scattered)
      : scalars(q),
        mask(maskOf(q)),
        repeatMask(repeatMaskOf(q)),
        pairMask(pairMaskOf(q)),
        allowsScattered(scattered),
        minimumScatteredScore(DefaultSettings::minimumScatteredMatchScorePerCharacter *
                              static_cast<std::int64_t>(q.size())),
        alignment(q) {
    scalarBits.reserve(q.size());
    for (const char32_t c : q) {
      scalarBits.push_back(scalarBit(c));
      quarterBits.push_back(quarterBit(c));
    }
    for (std::size_t k = 1; k < q.size(); ++k) {
      pairBits.push_back(pairBit(q[k - 1], q[k]));
      runBonuses.push_back(FuzzyMatch::positionBonus(q, k));
    }
  }
};

// An upper bound on the alignment score of the query in a key that holds no contiguous occurrence
// of it, from which query scalars may lie at the key's starts (the only places with a bonus) and
// which of its pairs the key may hold side by side. A scalar whose pair with the one before is
// missing follows a gap; otherwise it may extend a run, carrying the bonus of the run's start,
// where its own place earns a bonus only when the scalar before it is a separator: a letter
// extending a run of letters lies inside a word. With no contiguous occurrence, at least one
// later scalar follows a gap: the one losing least.
inline std::int64_t scatteredBound(const QueryForm& form, std::uint64_t startMask,
                                   std::uint64_t pairMask) {
  constexpr auto kScores = DefaultSettings::fuzzyMatchScores;
  constexpr std::int64_t kMaximumBonus = std::max(kScores.boundaryWhite, kScores.boundary);
  const std::size_t n = form.scalarBits.size();
  const auto bonus = [&](std::size_t k) {
    return (startMask & form.scalarBits[k]) != 0 ? kMaximumBonus : 0;
  };
  std::int64_t run = bonus(0);
  std::int64_t total = kScores.match + kScores.firstCharacterMultiplier * run;
  if (n < 2) return total;
  std::int64_t leastLoss = std::numeric_limits<std::int64_t>::max();
  for (std::size_t k = 1; k < n; ++k) {
    const std::int64_t b = bonus(k);
    const std::int64_t afterGap = kScores.match + kScores.gapStart + b;
    if ((pairMask & form.pairBits[k - 1]) != 0) {
      const std::int64_t extended =
          kScores.match + std::max({kScores.consecutive, form.runBonuses[k - 1], run});
      const std::int64_t best = std::max(extended, afterGap);
      total += best;
      leastLoss = std::min(leastLoss, best - afterGap);
      run = std::max(b, run);
    } else {
      total += afterGap;
      leastLoss = 0;
      run = b;
    }
  }
  return total - leastLoss;
}

// False where the quarters of a key cannot hold the query in order: the query scalars lie in
// order in the text only if they split into runs, one a quarter and in order, each of scalars
// its quarter holds. Taking as many as each quarter holds in turn finds such a split when there
// is one.
inline bool mayHoldInOrder(const QueryForm& form, const std::array<std::uint32_t, 4>& quarters) {
  const std::size_t n = form.quarterBits.size();
  if (n == 0) return true;
  std::size_t k = 0;
  for (const std::uint32_t quarter : quarters) {
    while ((quarter & form.quarterBits[k]) != 0) {
      if (++k == n) return true;
    }
  }
  return false;
}

}  // namespace yorune::detail
