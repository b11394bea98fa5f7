/*
 * Decides what live conversion shows, and splices a new conversion onto one shown earlier.
 * `display` swaps a short trailing word back to its typed reading, and falls back to the
 * candidate's own text when the counts do not fit. `stabilized` compares the word boundaries of
 * both conversions and joins the old beginning to the new remainder at the last boundary they
 * share. Neither function changes its inputs.
 */
#include "YoruneDomain/Input/LiveConversionRule.h"

#include <map>

#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

namespace {

/// Reading position to text position after every word; none without words or when the words do
/// not spell the text. A later word at the same reading position wins.
std::optional<std::map<std::int64_t, std::int64_t>> wordBoundaries(const Candidate& candidate) {
  if (candidate.words.empty()) return std::nullopt;
  std::string joined;
  for (const Candidate::Word& word : candidate.words) joined += word.text;
  // Text offsets summed from the words are only usable for cutting the candidate's text if the
  // words really add up to it.
  if (!text::canonicallyEqual(joined, candidate.text)) return std::nullopt;
  std::map<std::int64_t, std::int64_t> result;
  std::int64_t reading = 0;
  std::int64_t shown = 0;
  for (const Candidate::Word& word : candidate.words) {
    reading += word.readingCount;
    shown += text::count(word.text);
    result[reading] = shown;
  }
  return result;
}

}  // namespace

std::string LiveConversionRule::display(const Candidate& candidate, std::string_view reading,
                                        Progress progress) const {
  if (progress.settled) return candidate.text;
  const auto readingLength = text::count(reading);
  if (readingLength < DefaultSettings::liveConversionMinimumLength &&
      progress.convertedLength == 0) {
    return std::string(reading);
  }
  const std::optional<Candidate::TrailingWord>& trailing = candidate.trailingWord;
  // A negative length names no trailing word.
  if (!trailing || trailing->readingCount > DefaultSettings::liveConversionHeldWordLength ||
      trailing->readingCount < 0 || trailing->textCount < 0) {
    return candidate.text;
  }
  const std::int64_t r = trailing->readingCount;
  const std::int64_t t = trailing->textCount;
  const auto textLength = text::count(candidate.text);
  // The trailing word must fit in both strings and start at or after the converted part. With 8
  // reading characters, a trailing word of 2 starts at 6, so a converted length of 7 leaves the
  // text as it is.
  if (readingLength < r || textLength < t || readingLength - r < progress.convertedLength) {
    return candidate.text;
  }
  const std::string_view typed = text::suffix(reading, static_cast<std::size_t>(r));
  if (text::canonicallyEqual(text::suffix(candidate.text, static_cast<std::size_t>(t)), typed)) {
    return candidate.text;
  }
  std::string result(text::dropLast(candidate.text, static_cast<std::size_t>(t)));
  result += typed;
  return result;
}

Candidate LiveConversionRule::stabilized(const Candidate& candidate, std::string_view reading,
                                         const std::optional<Settled>& settled) const {
  if (!settled) return candidate;
  const std::size_t settledLength = text::characterCount(settled->reading);
  // Only a strictly longer reading that begins with the settled one can keep its beginning; an
  // equal or shortened reading takes the new candidate.
  if (settledLength >= text::characterCount(reading) ||
      !text::hasPrefix(reading, settled->reading)) {
    return candidate;
  }
  const auto old = wordBoundaries(settled->candidate);
  const auto now = wordBoundaries(candidate);
  if (!old || !now) return candidate;
  std::optional<std::int64_t> shared;
  for (const auto& [position, textPosition] : *old) {
    // The map runs in ascending order, so the last match is the furthest shared boundary. Word
    // lengths 2, 2 against 2, 3 give positions {2, 4} and {2, 5}, which share 2. Position 0 is
    // left out because it would keep no reading.
    if (position > 0 && now->contains(position)) shared = position;
  }
  if (!shared) return candidate;
  const std::int64_t p = *shared;

  Candidate result = candidate;
  // The same reading position can lie at different text offsets in the two conversions, so each
  // text is cut at its own offset.
  result.text =
      std::string(text::prefix(settled->candidate.text, static_cast<std::size_t>(old->at(p))));
  result.text += text::dropFirst(candidate.text, static_cast<std::size_t>(now->at(p)));
  result.words.clear();
  std::int64_t sum = 0;
  for (const Candidate::Word& word : settled->candidate.words) {
    sum += word.readingCount;
    // Words ending at or before the boundary come from the settled candidate and later ones from
    // the new candidate, which keeps the word list in step with the spliced text.
    if (sum > p) break;
    result.words.push_back(word);
  }
  sum = 0;
  for (const Candidate::Word& word : candidate.words) {
    sum += word.readingCount;
    if (sum > p) result.words.push_back(word);
  }
  return result;
}

}  // namespace yorune
