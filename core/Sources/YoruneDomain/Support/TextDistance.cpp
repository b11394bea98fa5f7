#include "YoruneDomain/Support/TextDistance.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "YoruneDomain/Support/Text.h"

namespace yorune::text {
namespace {

// Codes above the scalar range: CR LF, then the characters of more than one scalar.
constexpr std::uint32_t kCarriageReturnLineFeed = 0x110000;
// Before the first character: equal to no code.
constexpr std::uint32_t kNoCharacter = 0xFFFFFFFF;

// Characters as numbers: a one-scalar character is its scalar, CR LF its own code, any other a
// number above both given per distinct text. The texts are in NFC, so canonically equivalent
// characters have the same bytes and get the same number.
class CharacterCodes {
 public:
  /// The codes of `text`, which must be in NFC.
  std::vector<std::uint32_t> codes(std::string_view text) {
    std::vector<std::uint32_t> result;
    result.reserve(text.size());
    for (std::string_view character : Characters(text)) {
      std::size_t next = 0;
      const char32_t scalar = decodeScalar(character, next);
      if (next == character.size()) {
        result.push_back(static_cast<std::uint32_t>(scalar));
        continue;
      }
      if (character == "\r\n") {
        result.push_back(kCarriageReturnLineFeed);
        continue;
      }
      const auto found = std::find(clusters_.begin(), clusters_.end(), character);
      result.push_back(kFirstClusterCode + static_cast<std::uint32_t>(found - clusters_.begin()));
      if (found == clusters_.end()) clusters_.emplace_back(character);
    }
    return result;
  }

 private:
  static constexpr std::uint32_t kFirstClusterCode = kCarriageReturnLineFeed + 1;
  std::vector<std::string> clusters_;
};

// The codes of a text made only of simple scalars: each is a character of its own and in NFC,
// CR LF aside, which is one character. None when the text holds any other scalar.
std::optional<std::vector<std::uint32_t>> simpleCodes(std::string_view text) {
  // An ill-formed byte decodes as U+FFFD, which is not simple.
  const std::vector<char32_t> scalars = text::scalars(text);
  std::vector<std::uint32_t> result;
  result.reserve(scalars.size());
  for (const char32_t scalar : scalars) {
    if (!isSimpleScalar(scalar)) return std::nullopt;
    if (scalar == '\n' && !result.empty() && result.back() == '\r') {
      result.back() = kCarriageReturnLineFeed;
    } else {
      result.push_back(static_cast<std::uint32_t>(scalar));
    }
  }
  return result;
}

std::vector<std::uint32_t> characterCodes(std::string_view text, CharacterCodes& coder) {
  if (auto simple = simpleCodes(text)) return std::move(*simple);
  return coder.codes(nfc(text));
}

std::int64_t distance(const std::vector<std::uint32_t>& x, const std::vector<std::uint32_t>& y,
                      std::int32_t* rows) {
  const std::size_t m = x.size();
  const std::size_t n = y.size();
  // Three rows of the table: i − 2, i − 1 and i.
  std::int32_t* beforePrevious = rows;
  std::int32_t* previous = beforePrevious + (n + 1);
  std::int32_t* current = previous + (n + 1);
  for (std::size_t j = 0; j <= n; ++j) previous[j] = static_cast<std::int32_t>(j);
  for (std::size_t i = 1; i <= m; ++i) {
    const std::uint32_t xi = x[i - 1];
    const std::uint32_t xBefore = i > 1 ? x[i - 2] : kNoCharacter;
    std::int32_t left = static_cast<std::int32_t>(i);
    current[0] = left;
    for (std::size_t j = 1; j <= n; ++j) {
      const std::uint32_t yj = y[j - 1];
      std::int32_t best = previous[j - 1] + (xi == yj ? 0 : 1);
      best = std::min(best, previous[j] + 1);
      best = std::min(best, left + 1);
      // Only a pair of real characters transposes: `kNoCharacter` matches none.
      if (j > 1 && xi == y[j - 2] && xBefore == yj)
        best = std::min(best, beforePrevious[j - 2] + 1);
      current[j] = best;
      left = best;
    }
    std::int32_t* recycled = beforePrevious;
    beforePrevious = previous;
    previous = current;
    current = recycled;
  }
  return previous[n];
}

// The distance for a pattern `x` of 1 to 64 characters, one bit per pattern position: the
// bit-parallel form of the same table (Hyyrö's algorithm with transpositions), a column per
// character of `y`.
std::int64_t bitParallelDistance(const std::vector<std::uint32_t>& x,
                                 const std::vector<std::uint32_t>& y) {
  // Positions of each pattern character: ASCII directly, others in a small open-addressed table.
  std::array<std::uint64_t, 128> asciiPositions{};
  constexpr std::size_t kSlots = 128;
  std::array<std::uint32_t, kSlots> keys;
  keys.fill(kNoCharacter);
  std::array<std::uint64_t, kSlots> positions{};
  const auto slot = [&](std::uint32_t code) {
    std::size_t index = (code * 2654435761u) >> 25;
    while (keys[index] != code && keys[index] != kNoCharacter) index = (index + 1) % kSlots;
    return index;
  };
  for (std::size_t i = 0; i < x.size(); ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (x[i] < 128) {
      asciiPositions[x[i]] |= bit;
    } else {
      const std::size_t index = slot(x[i]);
      keys[index] = x[i];
      positions[index] |= bit;
    }
  }
  const auto positionsOf = [&](std::uint32_t code) -> std::uint64_t {
    if (code < 128) return asciiPositions[code];
    const std::size_t index = slot(code);
    return keys[index] == code ? positions[index] : 0;
  };

  std::uint64_t vp = ~std::uint64_t{0};
  std::uint64_t vn = 0;
  std::uint64_t d0 = 0;
  std::uint64_t previousMatches = 0;
  const std::uint64_t last = std::uint64_t{1} << (x.size() - 1);
  auto distance = static_cast<std::int64_t>(x.size());
  for (const std::uint32_t code : y) {
    const std::uint64_t matches = positionsOf(code);
    const std::uint64_t transposed = (((~d0) & matches) << 1) & previousMatches;
    d0 = (((matches & vp) + vp) ^ vp) | matches | vn | transposed;
    std::uint64_t hp = vn | ~(d0 | vp);
    std::uint64_t hn = d0 & vp;
    distance += (hp & last) != 0;
    distance -= (hn & last) != 0;
    hp = (hp << 1) | 1;
    hn = hn << 1;
    vp = hn | ~(d0 | hp);
    vn = hp & d0;
    previousMatches = matches;
  }
  return distance;
}

}  // namespace

std::int64_t editDistance(std::string_view a, std::string_view b) {
  CharacterCodes coder;
  const std::vector<std::uint32_t> x = characterCodes(a, coder);
  const std::vector<std::uint32_t> y = characterCodes(b, coder);
  if (x.empty()) return static_cast<std::int64_t>(y.size());
  if (y.empty()) return static_cast<std::int64_t>(x.size());
  // The distance is symmetric, so the shorter text can be the pattern.
  if (x.size() <= 64 && x.size() <= y.size()) return bitParallelDistance(x, y);
  if (y.size() <= 64) return bitParallelDistance(y, x);
  constexpr std::size_t kStackColumns = 64;
  if (y.size() < kStackColumns) {
    std::array<std::int32_t, 3 * kStackColumns> rows;
    return distance(x, y, rows.data());
  }
  std::vector<std::int32_t> rows(3 * (y.size() + 1));
  return distance(x, y, rows.data());
}

}  // namespace yorune::text
