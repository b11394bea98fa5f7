#include "YoruneDomain/Lattice/CandidateSpan.h"

#include <cstdint>
#include <vector>

#include "YoruneDomain/Script/KanaWidth.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

namespace {

/// Kana for the consistency test: "ー", or every scalar in the hiragana block, less the small ka
/// and ke and the iteration marks, which stand for a reading rather than spell one.
bool isPatternKana(std::string_view character) {
  if (character == "ー") return true;
  if (character == "ゕ" || character == "ゖ" || character == "ゝ" || character == "ゞ")
    return false;
  std::size_t offset = 0;
  while (offset < character.size()) {
    const char32_t scalar = text::decodeScalar(character, offset);
    if (scalar < 0x3041 || scalar > 0x309F) return false;
  }
  return !character.empty();
}

}  // namespace

std::optional<std::string> CandidateSpan::text(const Candidate& candidate, PositionRange range,
                                               std::string_view reading) {
  const std::vector<std::string_view> characters = text::characters(reading);
  const auto length = static_cast<std::int64_t>(characters.size());
  if (range.lowerBound < 0 || range.upperBound > length || range.isEmpty()) return std::nullopt;
  std::int64_t total = 0;
  for (const Candidate::Word& word : candidate.words) {
    // A negative count would walk the reading backwards; no engine reports one.
    if (word.readingCount < 0) return std::nullopt;
    total += word.readingCount;
  }
  if (total != length) return std::nullopt;

  const auto readingText = [&](std::int64_t from, std::int64_t to) {
    std::string result;
    for (std::int64_t i = from; i < to; ++i) result += characters[static_cast<std::size_t>(i)];
    return result;
  };

  std::string result;
  std::int64_t start = 0;
  for (const Candidate::Word& word : candidate.words) {
    const std::int64_t end = start + word.readingCount;
    const std::int64_t wordStart = start;
    start = end;
    if (word.readingCount == 0 || end <= range.lowerBound || wordStart >= range.upperBound) {
      continue;
    }
    std::string_view piece = word.text;
    if (wordStart < range.lowerBound) {
      const std::string head = readingText(wordStart, range.lowerBound);
      if (!text::hasPrefix(piece, head)) return std::nullopt;
      piece = text::dropFirst(piece, text::characterCount(head));
    }
    if (end > range.upperBound) {
      const std::string tail = readingText(range.upperBound, end);
      if (!text::hasSuffix(word.text, tail)) return std::nullopt;
      piece = text::dropLast(piece, text::characterCount(tail));
    }
    result += piece;
  }
  if (result.empty()) return std::nullopt;
  return result;
}

bool CandidateSpan::isConsistent(std::string_view text, std::string_view reading) {
  // Compared as NFC characters, so both spellings of a voiced kana are one character.
  const std::string foldedText = text::nfc(KanaWidth::hiragana(text));
  const std::string foldedReading = text::nfc(KanaWidth::hiragana(reading));
  const std::vector<std::string_view> readingCharacters = text::characters(foldedReading);

  // The pattern: runs of kana, each to match exactly, and wildcards (empty runs) each standing
  // for one or more reading characters.
  struct Item {
    std::vector<std::string_view> kana;
    bool isWildcard = false;
  };
  std::vector<Item> pattern;
  for (std::string_view character : text::Characters(foldedText)) {
    const bool kana = isPatternKana(character);
    if (pattern.empty() || pattern.back().isWildcard == kana) pattern.push_back({{}, !kana});
    if (kana) pattern.back().kana.push_back(character);
  }

  const std::size_t n = readingCharacters.size();
  const std::size_t width = n + 1;
  // 0 unknown, 1 matches, 2 fails: each (item, position) is settled once.
  std::vector<unsigned char> memo(pattern.size() * width, 0);
  const auto matches = [&](const auto& self, std::size_t item, std::size_t position) -> bool {
    if (item == pattern.size()) return position == n;
    unsigned char& known = memo[item * width + position];
    if (known != 0) return known == 1;
    bool result = false;
    const Item& current = pattern[item];
    if (current.isWildcard) {
      for (std::size_t next = position + 1; next <= n && !result; ++next) {
        result = self(self, item + 1, next);
      }
    } else if (position + current.kana.size() <= n) {
      result = std::equal(current.kana.begin(), current.kana.end(),
                          readingCharacters.begin() + static_cast<std::ptrdiff_t>(position)) &&
               self(self, item + 1, position + current.kana.size());
    }
    known = result ? 1 : 2;
    return result;
  };
  return matches(matches, 0, 0);
}

}  // namespace yorune
