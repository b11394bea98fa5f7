#pragma once

// Which part of a converted text comes from the part of the reading a correction changed: what
// the candidate window underlines.

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Input/Candidate.h"
#include "YoruneDomain/Support/PositionRange.h"

namespace yorune::CorrectedSpan {

/// A stretch of text marked as coming from the corrected reading or not. A list of pieces made
/// here holds no empty piece and never two neighbours with the same mark.
struct Piece {
  std::string text{};
  bool isCorrected = false;

  /// Texts compare under canonical equivalence.
  bool operator==(const Piece& other) const;
};

/// A stretch of a candidate's text with the number of reading characters it converts.
struct Unit {
  std::string text{};
  std::int64_t readingCount = 0;
};

/// Where `after` differs from `before`, in character positions of `after`: past the common
/// prefix and before the common suffix, widened to at least one character and kept inside the
/// text. None when the texts are equal or `after` is empty.
std::optional<PositionRange> changedRange(std::string_view before, std::string_view after);

/// The candidate's text cut into pieces by whether they convert reading positions in `changed`.
/// A candidate that shows its reading unconverted is cut per character, any other by the clause
/// pieces of its words; when those do not spell the text or cover its reading, the whole text is
/// one piece, corrected when the changed range meets the candidate's reading. The candidate's
/// reading count and the changed range are clamped into the reading. An empty text gives no piece.
std::vector<Piece> pieces(const Candidate& candidate, std::string_view reading,
                          PositionRange changed);

/// `text` cut into pieces along `units`: a unit is corrected when it converts a reading position
/// in `changed`, a unit that converts none when it stands at such a position. None when there
/// are no units, their reading counts do not add up to `readingCount`, or their texts do not
/// spell `text`.
std::optional<std::vector<Piece>> unitPieces(std::string_view text, std::span<const Unit> units,
                                             std::int64_t readingCount, PositionRange changed);

/// The marking of `pieces` carried over to the text now shown: the pieces as they are when their
/// texts still spell it, otherwise the common beginning keeps its marks and the rest is one
/// piece, corrected when any piece reaching into it was.
std::vector<Piece> aligning(std::span<const Piece> pieces, std::string_view shown);

/// The character positions from the start of the first corrected piece to the end of the last
/// (uncorrected pieces between them included); none when no piece is corrected or the range
/// is empty.
std::optional<PositionRange> textRange(std::span<const Piece> pieces);

std::ostream& operator<<(std::ostream& out, const Piece& piece);

}  // namespace yorune::CorrectedSpan
