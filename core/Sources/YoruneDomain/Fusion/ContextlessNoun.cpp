/*
 * Works on a copy of the list and changes only its front. The inexpensive test of the first
 * candidate comes before `plain` is called, and a failed test returns the copy as it stands.
 */
#include "YoruneDomain/Fusion/ContextlessNoun.h"

#include <algorithm>
#include <cstdint>

#include "YoruneDomain/Support/Text.h"

namespace yorune {

namespace {

bool hasIdeograph(std::string_view text) {
  std::size_t offset = 0;
  while (offset < text.size()) {
    if (text::isIdeographic(text::decodeScalar(text, offset))) return true;
  }
  return false;
}

}  // namespace

std::vector<Candidate> ContextlessNoun::reordered(std::span<const Candidate> candidates,
                                                  std::string_view reading, Plain plain) {
  std::vector<Candidate> result(candidates.begin(), candidates.end());
  const auto length = text::count(reading);
  if (result.empty() || result.front().readingCount != length ||
      !text::canonicallyEqual(result.front().text, reading)) {
    return result;
  }
  std::optional<Candidate> noun = plain();
  if (!noun || noun->readingCount != length || noun->words.size() != 1 ||
      !noun->words.front().isCommonNoun ||
      !text::canonicallyEqual(noun->words.front().text, noun->text) || !hasIdeograph(noun->text)) {
    return result;
  }
  // The text alone is not enough for a match: a candidate with the noun's text over a shorter part
  // of the reading stays where it is.
  const auto existing = std::find_if(result.begin(), result.end(), [&](const Candidate& c) {
    return c.readingCount == length && text::canonicallyEqual(c.text, noun->text);
  });
  if (existing == result.end()) {
    result.insert(result.begin(), std::move(*noun));
  } else {
    // Rotating only the range that ends at the match keeps the rest in order: A B C D with C
    // matching becomes C A B D.
    std::rotate(result.begin(), existing, existing + 1);
  }
  return result;
}

}  // namespace yorune
