#pragma once

// Readings one typical loose variation away from a typed reading: a small ゃ, ゅ or ょ moved,
// added or dropped after an i-row kana, a voiced or unvoiced kana for the other, a long-vowel
// mark dropped or added at the end.

#include <string>
#include <string_view>
#include <vector>

namespace yorune::LooseReadings {

/// Up to 16 variants of a reading of 3 to 14 characters, in the order made (position by
/// position: small y moved later, moved earlier, ゅ added, small y dropped, each voicing
/// alternative, ー dropped; then ー added at the end), none equal to the reading or to another.
/// None for a shorter or longer reading.
std::vector<std::string> variants(std::string_view of);

/// The other kana of the character's voicing group, in group order ("は" gives "ば", "ぱ"); none
/// for a character in no group (ち, つ, ぢ and づ included).
std::vector<std::string> voicingAlternatives(std::string_view of);

}  // namespace yorune::LooseReadings
