/*
 * Cuts a converted text and its reading together, at places where each half of the text is itself
 * a conversion of the matching half of the reading. `split` walks the inner reading positions from
 * left to right, looks for the text length that fits each one, and hands the two halves to
 * `allows`. That function classifies the characters on both sides of the cut, looks up the rule
 * for the pair, and asks for word lists only when the characters alone do not settle the matter.
 * Nothing is kept between calls; within one split, the last accepted cut is the lower bound for
 * the next.
 */
#include "YoruneDomain/Lattice/SegmentSplitter.h"

#include <algorithm>
#include <array>
#include <optional>

#include "YoruneDomain/Lattice/ClauseSplitter.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

namespace {

using SegmentSplitter::CharacterKind;
using SegmentSplitter::CutRule;

struct CutRuleRow {
  CharacterKind before;
  CharacterKind after;
  CutRule rule;
};

constexpr CutRuleRow cutRuleRows[] = {
#include "YoruneDomain/Lattice/SegmentCutRules.inc"
};

bool isIdeographic(std::string_view character) {
  const std::optional<char32_t> scalar = text::firstScalar(character);
  return scalar && text::isIdeographic(*scalar);
}

/// The number of ideographic characters that end `text`.
std::size_t trailingIdeographs(std::string_view text) {
  const std::vector<std::string_view> characters = text::characters(text);
  std::size_t count = 0;
  while (count < characters.size() && isIdeographic(characters[characters.size() - 1 - count])) {
    ++count;
  }
  return count;
}

/// The number of ideographic characters that begin `text`.
std::size_t leadingIdeographs(std::string_view text) {
  std::size_t count = 0;
  for (std::string_view character : text::Characters(text)) {
    if (!isIdeographic(character)) break;
    ++count;
  }
  return count;
}

}  // namespace

CharacterKind SegmentSplitter::kind(std::string_view character) {
  std::size_t offset = 0;
  if (character.empty()) return CharacterKind::other;
  const char32_t scalar = text::decodeScalar(character, offset);
  // The first scalar must use up all the bytes. か followed by a separate combining voicing mark
  // leaves bytes over and is `other`, although its first scalar is hiragana.
  if (offset != character.size()) return CharacterKind::other;
  if (scalar >= 0x3041 && scalar <= 0x3096) return CharacterKind::hiragana;
  if ((scalar >= 0x30A1 && scalar <= 0x30FA) || scalar == 0x30FC) return CharacterKind::katakana;
  return CharacterKind::other;
}

// Scans the table in order, so the first row for a pair decides and a later row for the same pair
// has no effect. A pair without a row is never cut.
CutRule SegmentSplitter::cutRule(CharacterKind before, CharacterKind after) {
  for (const CutRuleRow& row : cutRuleRows) {
    if (row.before == before && row.after == after) return row.rule;
  }
  return CutRule::never;
}

bool SegmentSplitter::cutsWord(std::string_view before, std::string_view after) {
  const std::optional<std::string_view> last = text::lastCharacter(before);
  const std::optional<std::string_view> first = text::firstCharacter(after);
  if (!last || !first) return false;
  const CharacterKind left = kind(*last);
  const CharacterKind right = kind(*first);
  switch (left) {
    case CharacterKind::hiragana:
      return false;
    case CharacterKind::katakana:
      return right == CharacterKind::katakana;
    case CharacterKind::other:
      if (right != CharacterKind::other || !isIdeographic(*last) || !isIdeographic(*first)) {
        return false;
      }
      // The runs are counted outwards from the cut. 東京|都 has 2 before and 1 after, so the cut is
      // inside a word; 東京|大学 has 2 and 2, so it is not.
      return trailingIdeographs(before) < 2 || leadingIdeographs(after) < 2;
  }
  return false;
}

bool SegmentSplitter::allows(std::string_view before, std::string_view after,
                             FunctionRef<Words()> leftWords, FunctionRef<Words()> rightWords) {
  const std::optional<std::string_view> last = text::lastCharacter(before);
  const std::optional<std::string_view> first = text::firstCharacter(after);
  if (!last || !first) return false;
  if (!ClauseSplitter::canStartClause(*first)) return false;

  switch (cutRule(kind(*last), kind(*first))) {
    case CutRule::always:
      return true;
    case CutRule::never:
      return false;
    case CutRule::particleOrPredicate: {
      const Words left = leftWords();
      // Besides refusing the cut, the empty checks keep `back()` and `front()` below valid, and
      // the right list is not fetched when the left one is empty.
      if (left.empty()) return false;
      const Words right = rightWords();
      if (right.empty()) return false;
      const Candidate::Word& lastWord = left.back();
      const Candidate::Word& firstWord = right.front();
      // Must come before the particle test, which would otherwise accept a word that carries both
      // flags.
      if (firstWord.startsWithConjunctiveParticle) return false;
      // With a left word of reading length 1, a following particle is not enough, and only the
      // predicate branch can still allow the cut.
      return (firstWord.startsWithParticle && lastWord.readingCount >= 2) ||
             (lastWord.endsWithParticle && firstWord.startsWithPredicate &&
              !lastWord.endsWithSentenceFinalParticle);
    }
    case CutRule::singleHiraganaBeforeIdeograph: {
      // `last` is the final character of `before`, so equal byte sizes mean that `before` is just
      // that character. With a longer left text the cut is allowed without fetching words.
      if (!isIdeographic(*first) || last->size() != before.size()) return true;
      const Words left = leftWords();
      return !left.empty() && left.back().endsWithParticle;
    }
    case CutRule::afterIdeograph: {
      // The kind `other` also covers digits, Latin letters and symbols, and a cut after one of
      // those passes here without fetching words.
      if (!isIdeographic(*last)) return true;
      const Words right = rightWords();
      if (right.empty() || right.front().startsWithConjunctiveParticle) return false;
      return right.front().startsWithParticle || trailingIdeographs(before) >= 2;
    }
    case CutRule::betweenIdeographs:
      if (!isIdeographic(*last) || !isIdeographic(*first)) return true;
      return !cutsWord(before, after);
  }
  return false;
}

SegmentSplitter::Split SegmentSplitter::split(std::string_view shown, std::string_view reading,
                                              CandidateTexts candidates, ReadingWords words) {
  const std::vector<std::size_t> readingBounds = text::characterBoundaries(reading);
  const std::size_t n = readingBounds.size() - 1;
  if (n < 2) return {{}, {std::string(shown)}};
  const std::vector<std::size_t> shownBounds = text::characterBoundaries(shown);
  const std::size_t m = shownBounds.size() - 1;

  std::vector<std::int64_t> positions;
  std::vector<std::size_t> cuts;  // text positions, in characters
  for (std::size_t i = 1; i < n; ++i) {
    const std::string_view left = reading.substr(0, readingBounds[i]);
    const std::string_view right = reading.substr(readingBounds[i]);
    const std::vector<std::string> rightTexts = candidates(right);
    const std::vector<std::string> leftTexts = candidates(left);

    std::optional<std::size_t> best;
    for (const std::string& candidate : leftTexts) {
      if (!text::hasPrefix(shown, candidate)) continue;
      const std::size_t length = text::characterCount(candidate);
      if (best && length >= *best) continue;
      // `shownBounds` has m + 1 entries, so the clamp keeps the index valid when a candidate
      // counts more characters than `shown`.
      const std::string_view rest = shown.substr(shownBounds[std::min(length, m)]);
      const bool rightMatches =
          std::any_of(rightTexts.begin(), rightTexts.end(),
                      [&](const std::string& text) { return text::canonicallyEqual(text, rest); });
      if (rightMatches) best = length;
    }
    if (!best) continue;
    const std::size_t c = *best;
    // The lower bound of 0 rules out an empty first piece, and `c >= m` an empty last one. A cut
    // that `allows` refuses is never pushed, so it does not raise the bound for later positions.
    if (c <= (cuts.empty() ? 0 : cuts.back()) || c >= m) continue;
    // Both halves reach to the ends of `shown`, not to the neighbouring cuts, so `allows` measures
    // ideographic runs across cuts already accepted.
    const std::string_view before = shown.substr(0, shownBounds[c]);
    const std::string_view after = shown.substr(shownBounds[c]);
    if (!allows(
            before, after, [&] { return words(left); }, [&] { return words(right); }))
      continue;
    positions.push_back(static_cast<std::int64_t>(i));
    cuts.push_back(c);
  }

  // Trimming drops the last cuts: 12 found cuts leave 9 positions and 10 pieces. `cuts` keeps its
  // full length, so the loop below must stop at `kept`.
  const std::size_t kept = std::min<std::size_t>(cuts.size(), maximumPositions);
  positions.resize(kept);
  Split result;
  result.positions = std::move(positions);
  std::size_t from = 0;
  for (std::size_t k = 0; k < kept; ++k) {
    // Cuts at 2 and 3 in a text of 5 characters give the ranges 0 to 2, 2 to 3 and, after the
    // loop, 3 to 5.
    result.pieces.emplace_back(
        shown.substr(shownBounds[from], shownBounds[cuts[k]] - shownBounds[from]));
    from = cuts[k];
  }
  result.pieces.emplace_back(shown.substr(shownBounds[from]));
  return result;
}

std::ostream& SegmentSplitter::operator<<(std::ostream& out, const Split& split) {
  return out << "Split(positions: " << split.positions.size() << ", pieces: " << split.pieces.size()
             << ")";
}

}  // namespace yorune
