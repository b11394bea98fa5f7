#include "YoruneDomain/Correction/EditDistance.h"

#include <algorithm>
#include <string>
#include <vector>

#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

// Characters as numbers: a one-scalar character is its scalar, any other a number above the
// scalar range given per distinct text. Both texts are in NFC, so canonically equivalent
// characters have the same bytes and get the same number.
class CharacterCodes {
 public:
  std::vector<std::uint32_t> codes(std::string_view text) {
    std::vector<std::uint32_t> result;
    result.reserve(text.size());
    for (std::string_view character : text::Characters(text)) {
      std::size_t next = 0;
      const char32_t scalar = text::decodeScalar(character, next);
      if (next == character.size()) {
        result.push_back(static_cast<std::uint32_t>(scalar));
        continue;
      }
      const auto found = std::find(clusters_.begin(), clusters_.end(), character);
      result.push_back(kFirstClusterCode + static_cast<std::uint32_t>(found - clusters_.begin()));
      if (found == clusters_.end()) clusters_.push_back(character);
    }
    return result;
  }

 private:
  static constexpr std::uint32_t kFirstClusterCode = 0x110000;
  std::vector<std::string_view> clusters_;
};

}  // namespace

std::int64_t EditDistance::damerauLevenshtein(std::string_view a, std::string_view b) {
  const std::string normalizedA = text::nfc(a);
  const std::string normalizedB = text::nfc(b);
  CharacterCodes coder;
  const std::vector<std::uint32_t> x = coder.codes(normalizedA);
  const std::vector<std::uint32_t> y = coder.codes(normalizedB);
  const std::size_t m = x.size();
  const std::size_t n = y.size();
  if (m == 0) return static_cast<std::int64_t>(n);
  if (n == 0) return static_cast<std::int64_t>(m);

  // Three rows of the table: i − 2, i − 1 and i.
  std::vector<std::int64_t> rows(3 * (n + 1));
  std::int64_t* beforePrevious = rows.data();
  std::int64_t* previous = beforePrevious + (n + 1);
  std::int64_t* current = previous + (n + 1);
  for (std::size_t j = 0; j <= n; ++j) previous[j] = static_cast<std::int64_t>(j);
  for (std::size_t i = 1; i <= m; ++i) {
    current[0] = static_cast<std::int64_t>(i);
    for (std::size_t j = 1; j <= n; ++j) {
      const std::int64_t cost = x[i - 1] == y[j - 1] ? 0 : 1;
      std::int64_t best = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
      if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1]) {
        best = std::min(best, beforePrevious[j - 2] + 1);
      }
      current[j] = best;
    }
    std::int64_t* recycled = beforePrevious;
    beforePrevious = previous;
    previous = current;
    current = recycled;
  }
  return previous[n];
}

}  // namespace yorune
