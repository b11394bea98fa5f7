#pragma once

// Which part of a candidate's text converts a stretch of its reading, and whether a text can be
// a conversion of a reading at all.

#include <optional>
#include <string>
#include <string_view>

#include "YoruneDomain/Input/Candidate.h"
#include "YoruneDomain/Support/PositionRange.h"

namespace yorune::CandidateSpan {

/// The text of the candidate's words that converts the reading positions `range`. A word cut by
/// the range keeps only the characters inside it, which needs the word to spell the cut-off
/// reading in kana (as okurigana do). None for a range that is empty or leaves the reading, for
/// words whose reading counts do not add up to the reading's length, for a cut the word does not
/// spell, and for an empty result.
std::optional<std::string> text(const Candidate& candidate, PositionRange range,
                                std::string_view reading);

/// Whether `text` can be a conversion of `reading`: after folding katakana to hiragana, its kana
/// must appear in the reading in order and each run of other characters must stand for at least
/// one reading character. An all-kana text is consistent only with its own reading.
bool isConsistent(std::string_view text, std::string_view reading);

}  // namespace yorune::CandidateSpan
