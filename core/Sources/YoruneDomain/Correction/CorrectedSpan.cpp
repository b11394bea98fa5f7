/*
 * Works out which stretch of a reading a correction changed and carries that mark over to the
 * converted text. changedRange gives the range in reading positions. pieces cuts the candidate
 * into units that each know how many reading characters they convert, and unitPieces walks the
 * units with a running reading position to mark them. When the shown text later differs, aligning
 * refits the marks, and textRange reduces them to one span. Nothing is kept between calls, and
 * lengths and positions count characters, not bytes.
 */
#include "YoruneDomain/Correction/CorrectedSpan.h"

#include <algorithm>

#include "YoruneDomain/Lattice/ClauseSplitter.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

namespace {

using CorrectedSpan::Piece;

/// Appends text with a mark, merging it into the last piece when that has the same mark.
void append(std::vector<Piece>& pieces, std::string_view text, bool isCorrected) {
  // Dropping empty text here and merging equal marks below is what keeps the header's promise
  // about lists of pieces, so new pieces should be added through this function.
  if (text.empty()) return;
  if (!pieces.empty() && pieces.back().isCorrected == isCorrected) {
    pieces.back().text += text;
  } else {
    pieces.push_back({std::string(text), isCorrected});
  }
}

/// The number of leading characters two character lists share, compared under canonical
/// equivalence.
std::size_t commonPrefix(const std::vector<std::string_view>& a,
                         const std::vector<std::string_view>& b) {
  std::size_t count = 0;
  while (count < a.size() && count < b.size() && text::canonicallyEqual(a[count], b[count])) {
    ++count;
  }
  return count;
}

}  // namespace

bool CorrectedSpan::Piece::operator==(const Piece& other) const {
  return isCorrected == other.isCorrected && text::canonicallyEqual(text, other.text);
}

std::optional<PositionRange> CorrectedSpan::changedRange(std::string_view before,
                                                         std::string_view after) {
  if (after.empty() || text::canonicallyEqual(before, after)) return std::nullopt;
  const std::vector<std::string_view> old = text::characters(before);
  const std::vector<std::string_view> now = text::characters(after);
  const std::size_t prefix = commonPrefix(old, now);
  std::size_t suffix = 0;
  while (suffix < old.size() && suffix < now.size() &&
         text::canonicallyEqual(old[old.size() - 1 - suffix], now[now.size() - 1 - suffix])) {
    ++suffix;
  }
  // The suffix was counted without regard to the prefix, so repeated characters can be counted in
  // both. From "aa" to "aaa" both counts are 2; the suffix is cut to 0 and the range becomes {2,
  // 3}.
  suffix = std::min(suffix, std::min(old.size(), now.size()) - prefix);
  const auto length = static_cast<std::int64_t>(now.size());
  // After a pure deletion no character of `after` is new, so the range is widened to one that
  // exists. From "abc" to "ab" the prefix is 2, the start is pulled back to 1 and the end is 2.
  // The early return for an empty `after` keeps `length - 1` from being negative.
  const std::int64_t start = std::min(static_cast<std::int64_t>(prefix), length - 1);
  const std::int64_t end = std::max(length - static_cast<std::int64_t>(suffix), start + 1);
  return PositionRange{start, end};
}

std::optional<std::vector<Piece>> CorrectedSpan::unitPieces(std::string_view text,
                                                            std::span<const Unit> units,
                                                            std::int64_t readingCount,
                                                            PositionRange changed) {
  if (units.empty()) return std::nullopt;
  std::int64_t total = 0;
  std::string joined;
  for (const Unit& unit : units) {
    total += unit.readingCount;
    joined += unit.text;
  }
  // Both sums are checked before any marking, because the running position below means something
  // only when the units cover exactly this reading and spell exactly this text.
  if (total != readingCount || !text::canonicallyEqual(joined, text)) return std::nullopt;

  std::vector<Piece> result;
  std::int64_t start = 0;
  for (const Unit& unit : units) {
    // With units of 2 and 1 reading characters and a change of {2, 3}, the first covers 0 to 2 and
    // stays unmarked, while the second starts at 2 and is marked. The emptiness test is needed
    // because an empty range inside a unit, such as {1, 1} in 0 to 2, would pass both comparisons.
    const bool corrected = unit.readingCount != 0
                               ? !changed.isEmpty() && start < changed.upperBound &&
                                     changed.lowerBound < start + unit.readingCount
                               : changed.contains(start);
    append(result, unit.text, corrected);
    start += unit.readingCount;
  }
  return result;
}

std::vector<Piece> CorrectedSpan::pieces(const Candidate& candidate, std::string_view reading,
                                         PositionRange changed) {
  // Positions outside the reading name nothing in it: a negative count or range end is taken as
  // the reading's start, one beyond it as its end.
  const auto readingLength = text::count(reading);
  const std::int64_t count = std::clamp<std::int64_t>(candidate.readingCount, 0, readingLength);
  changed = changed.clamped(readingLength);
  const std::string_view converted = text::prefix(reading, static_cast<std::size_t>(count));

  std::vector<Unit> units;
  // An unconverted candidate has one text character per reading position, so the mark can be exact
  // to the character instead of covering a whole clause.
  if (text::canonicallyEqual(candidate.text, converted)) {
    for (std::string_view character : text::Characters(candidate.text)) {
      units.push_back({std::string(character), 1});
    }
  } else {
    for (ClauseSplitter::Clause& piece : ClauseSplitter::pieces(candidate.words)) {
      units.push_back({std::move(piece.text), piece.readingCount});
    }
  }
  if (std::optional<std::vector<Piece>> result =
          unitPieces(candidate.text, units, count, changed)) {
    return std::move(*result);
  }
  if (candidate.text.empty()) return {};
  // A candidate that converts no reading characters cannot hold the change, so its text stays
  // unmarked.
  const bool corrected = count != 0 && changed.overlaps({0, count});
  return {{candidate.text, corrected}};
}

std::vector<Piece> CorrectedSpan::aligning(std::span<const Piece> pieces, std::string_view shown) {
  std::string joined;
  for (const Piece& piece : pieces) joined += piece.text;
  if (text::canonicallyEqual(joined, shown)) return {pieces.begin(), pieces.end()};

  const std::vector<std::string_view> now = text::characters(shown);
  const std::size_t common = commonPrefix(text::characters(joined), now);
  std::vector<Piece> result;
  bool correctedAfter = false;
  std::size_t start = 0;
  for (const Piece& piece : pieces) {
    const std::size_t length = text::characterCount(piece.text);
    // Take "ab" unmarked and "cd" marked, now shown as "abcx". The common beginning is 3
    // characters, so "ab" is kept whole, "c" is kept with its mark, and the rest "x" becomes
    // marked because "cd" reached past the beginning. `append` then joins "c" and "x".
    if (start + length <= common) {
      append(result, piece.text, piece.isCorrected);
    } else {
      if (start < common)
        append(result, text::prefix(piece.text, common - start), piece.isCorrected);
      correctedAfter = correctedAfter || piece.isCorrected;
    }
    start += length;
  }
  // When the shown text is only a shortened form of the old one, the rest is empty and `append`
  // adds nothing.
  append(result, text::dropFirst(shown, common), correctedAfter);
  return result;
}

std::optional<PositionRange> CorrectedSpan::textRange(std::span<const Piece> pieces) {
  std::optional<std::int64_t> first;
  std::int64_t last = 0;
  std::int64_t position = 0;
  for (const Piece& piece : pieces) {
    const auto length = text::count(piece.text);
    if (piece.isCorrected) {
      // The start is fixed at the first marked piece while the end moves on with each later one,
      // which is how unmarked pieces in between come to be included.
      if (!first) first = position;
      last = position + length;
    }
    position += length;
  }
  if (!first || last <= *first) return std::nullopt;
  return PositionRange{*first, last};
}

std::ostream& CorrectedSpan::operator<<(std::ostream& out, const Piece& piece) {
  return out << "Piece(length: " << text::characterCount(piece.text)
             << ", isCorrected: " << (piece.isCorrected ? "true" : "false") << ")";
}

}  // namespace yorune
