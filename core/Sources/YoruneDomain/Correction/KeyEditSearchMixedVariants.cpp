#include "YoruneDomain/Correction/KeyEditSearchTyping.h"

// The raw readings of nasal variants of keys that do not all stand alone, kept out of the typing's
// own unit so that its hot loops compile as they did.

namespace yorune::KeyEditSearch::detail {

bool CandidateTyping::mixedVariantReading(std::string_view joined, std::size_t added,
                                          std::size_t baseIndex, std::string& reading) const {
  // The "n" after where the candidate rejoined leaves the character starting there, the scalar
  // after each boundary before it, and so those boundaries, as the candidate's.
  if (!mixed_ || !last_.rejoined || baseIndex >= bases_.size() || added <= last_.typed) {
    return false;
  }
  const Base& base = bases_[baseIndex];
  const std::size_t at = last_.at;
  if (at > base.keys.size() || !base.starts[at] ||
      !VariantKeys{joined, added}.endsWith(last_.typed,
                                           slice(base.keys, at, base.keys.size() - at))) {
    return false;
  }
  const std::optional<Rejoining> rejoining =
      rejoiningAt(base, at, scratch_.pending(), {}, scratch_.kana());
  if (!rejoining || !kanaRestartsAlike(base, at, *rejoining)) return false;
  assemble(base, *rejoining, {}, scratch_.kana(), reading);
  return true;
}

}  // namespace yorune::KeyEditSearch::detail
