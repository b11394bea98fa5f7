/*
 * Tests whether keys typed as romaji were meant as English, and picks a spelling for them. `tails`
 * selects stretches at the end of a composition and `misspellingTails` narrows such a list, while
 * `readsAsEnglish` weighs scores and `correction` chooses among suggested spellings. The other
 * functions are static checks on the text around the word. Nothing is stored between calls; the
 * results depend on the arguments and, for the non-static methods, on `level`.
 */
#include "YoruneDomain/Correction/TypoCorrectionRule.h"

#include <algorithm>
#include <cmath>

#include "YoruneDomain/Correction/EditDistance.h"
#include "YoruneDomain/Correction/LanguageCues.h"
#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

// How many keys a typed English word has at least and at most; a spelling suggestion must be as
// long as the shortest and at most this many edits from the word.
constexpr std::int64_t kMinimumWordKeys = DefaultSettings::minimumCorrectionLength;
constexpr std::int64_t kMaximumWordKeys = DefaultSettings::maximumCorrectionLength;
constexpr std::int64_t kMaximumSuggestionDistance = DefaultSettings::maximumCorrectionDistance;
// How far the English reading must beat the Japanese one.
constexpr double kEnglishReadingMargin = 15.0;

// An empty string passes here and in `isASCIILetters`, so callers check the length themselves.
bool isLowercaseASCIILetters(std::string_view keys) {
  return std::all_of(keys.begin(), keys.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool isASCIILetters(std::string_view keys) {
  return std::all_of(keys.begin(), keys.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

}  // namespace

std::vector<Composition::Tail> TypoCorrectionRule::tails(const Composition& in,
                                                         bool includingPending) const {
  if (level == TypoCorrectionLevel::off) return {};
  // A pending "k" is an unfinished syllable and yields no tails unless the caller asks for them. A
  // lone "n" is let through because it can stand for ん.
  if (!includingPending && !in.pending().empty() && in.pending() != "n") return {};
  std::vector<Composition::Tail> result;
  for (Composition::Tail& tail :
       in.tails({.maximumKeyCount = kMaximumWordKeys, .requiresInvalidRomaji = true})) {
    // Lowercase ASCII letters are one byte a character, so the byte count is the key count.
    const auto count = static_cast<std::int64_t>(tail.keys.size());
    // The tail must hold invalid romaji and begin at an unconvertible key or a free region. A tail
    // with multibyte characters would have a misleading count, but the letter test rejects it.
    if (tail.containsInvalidRomaji && (tail.startsWithUnconvertible || tail.startsFreeRegion) &&
        count >= kMinimumWordKeys && count <= kMaximumWordKeys &&
        isLowercaseASCIILetters(tail.keys)) {
      result.push_back(std::move(tail));
    }
  }
  return result;
}

std::vector<Composition::Tail> TypoCorrectionRule::misspellingTails(
    std::span<const Composition::Tail> from) {
  std::vector<Composition::Tail> result;
  for (const Composition::Tail& tail : from) {
    if (tail.startsWithUnconvertible) result.push_back(tail);
  }
  // The last tail is kept even when it does not start with an unconvertible key, unless an equal
  // one is already in the result. The empty test guards `back()`.
  if (!from.empty() && std::find(result.begin(), result.end(), from.back()) == result.end()) {
    result.push_back(from.back());
  }
  return result;
}

bool TypoCorrectionRule::readsAsEnglish(const ReadingScores& scores) const {
  if (level == TypoCorrectionLevel::off || scores.endsOnBoundary) return false;
  // One finite score is enough. A Japanese score of minus infinity loses to a finite one, and a
  // following score of minus infinity can never win below.
  if (!std::isfinite(scores.japanese) && !std::isfinite(scores.following)) return false;
  if (!startsLikeFollowingEnglish(scores.followingReading)) return false;
  // The margin must be exceeded: against a following score of -25, a Japanese score of -40 fails
  // and -40.5 passes.
  return scores.japanese < scores.following - kEnglishReadingMargin;
}

std::optional<std::string> TypoCorrectionRule::correction(
    std::string_view word, bool isWord, std::span<const std::string> suggestions) const {
  // This comes before the level test, so a known word is returned at every level.
  if (isWord) return std::string(word);
  if (level != TypoCorrectionLevel::standard) return std::nullopt;
  const std::string lowered = text::lowercased(word);
  // The first suggestion that fits wins, not the nearest, so the order of the list matters.
  for (const std::string& suggestion : suggestions) {
    // ASCII letters are one byte a character.
    if (static_cast<std::int64_t>(suggestion.size()) < kMinimumWordKeys ||
        !isASCIILetters(suggestion)) {
      continue;
    }
    // Case is ignored for the distance only; the suggestion is returned as it was given. Swapped
    // neighbours count as one edit, as in "teh" for "the".
    if (EditDistance::damerauLevenshtein(lowered, text::lowercased(suggestion)) <=
        kMaximumSuggestionDistance) {
      return suggestion;
    }
  }
  return std::nullopt;
}

bool TypoCorrectionRule::isInJapaneseSentence(std::string_view before,
                                              std::optional<std::string_view> precedingCharacter) {
  for (const std::string_view character : text::Characters(before)) {
    if (LanguageCues::isJapanese(character)) return true;
  }
  // A missing preceding character counts as not Japanese.
  return precedingCharacter && LanguageCues::isJapanese(*precedingCharacter);
}

bool TypoCorrectionRule::startsLikeFollowingEnglish(std::string_view reading) {
  return std::any_of(wordsAfterEnglish.begin(), wordsAfterEnglish.end(),
                     [&](std::string_view word) { return text::hasPrefix(reading, word); });
}

bool TypoCorrectionRule::isWordAfterEnglish(std::string_view word) {
  return LanguageCues::isWordAfterEnglish(word);
}

bool TypoCorrectionRule::continuesIdentifier(std::string_view character) {
  // Rejects the empty string and multibyte characters before the first byte is read.
  if (character.size() != 1) return false;
  const char c = character[0];
  return c == '_' || c == '.' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9');
}

bool TypoCorrectionRule::endsWithJapaneseAfterLetters(std::string_view keys) {
  const std::vector<std::size_t> offsets = text::characterBoundaries(keys);
  // There is one boundary more than there are characters, and the last is the end of the string.
  const std::size_t count = offsets.size() - 1;
  if (count < 2) return false;
  // Starting at 1 leaves at least one key in front of the Japanese ending. Endings are tried from
  // the longest: for "xga" the first is "ga", read as が.
  for (std::size_t start = 1; start < count; ++start) {
    Composition composition(RomajiTable::standard(), SymbolSequenceSet::standard());
    composition.insertRomaji(keys.substr(offsets[start]));
    if (composition.containsInvalidRomaji()) continue;
    const std::string& pending = composition.pending();
    if (!pending.empty() && pending != "n") continue;
    const std::string reading = composition.kana() + (pending == "n" ? "ん" : "");
    // The longest ending that types cleanly settles the answer, so shorter ones are not tried
    // after it. A match in either direction accepts both a reading that runs past a listed word
    // and one that is only the beginning of it.
    return std::any_of(wordsAfterEnglish.begin(), wordsAfterEnglish.end(),
                       [&](std::string_view word) {
                         return text::hasPrefix(reading, word) || text::hasPrefix(word, reading);
                       });
  }
  return false;
}

}  // namespace yorune
