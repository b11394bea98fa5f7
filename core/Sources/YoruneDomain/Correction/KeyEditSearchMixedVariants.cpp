#include <cassert>

#include "YoruneDomain/Correction/KeyEditSearchTyping.h"

// The raw readings of nasal variants of keys that do not all stand alone, kept out of the typing's
// own unit so that its hot loops compile as they did.

namespace yorune::KeyEditSearch::detail {

CandidateTyping::VariantTyping CandidateTyping::mixedVariantReading(
    std::string_view joined, std::size_t added, std::size_t baseIndex, std::string_view candidate,
    std::size_t letterEnd, std::size_t prefix, std::string& reading, SharedReading& known,
    std::size_t* sharedWithCandidate) const {
  known = {};
  if (sharedWithCandidate) *sharedWithCandidate = 0;
  // The "n" after where the candidate rejoined leaves the character starting there, the scalar
  // after each boundary before it, and so those boundaries, as the candidate's.
  if (!mixed_ || !last_.rejoined || baseIndex >= bases_.size() || added <= last_.typed) {
    return VariantTyping::unknown;
  }
  const Base& base = bases_[baseIndex];
  const std::size_t at = last_.at;
  // From where it rejoined the typed keys' typing, the candidate's keys are the typed keys' from
  // `at`: the variant's are the base's when its "n" stands as far into them as the base's does.
  const bool sameTail =
      last_.tailBase == 0 && at <= base.added && added - last_.typed == base.added - at;
  assert(!sameTail || (VariantKeys{joined, added}.endsWith(
                          last_.typed, slice(base.keys, at, base.keys.size() - at))));
  if (at > base.keys.size() || !base.starts[at] ||
      (!sameTail && !VariantKeys{joined, added}.endsWith(
                        last_.typed, slice(base.keys, at, base.keys.size() - at)))) {
    return VariantTyping::unknown;
  }
  const std::optional<Rejoining> rejoining =
      rejoiningAt(base, at, scratch_.pending(), {}, scratch_.kana());
  if (!rejoining || !kanaRestartsAlike(base, at, *rejoining)) return VariantTyping::unknown;
  // Both readings start with the bytes of the buffer's kana that each keeps.
  const std::size_t own = std::min(last_.own, rejoining->own);
  if (letterEnd != 0 && startsAsCandidate(base, *rejoining, own, candidate, letterEnd)) {
    return VariantTyping::noReading;
  }
  assemble(base, *rejoining, {}, scratch_.kana(), reading);
  if (sharedWithCandidate) *sharedWithCandidate = own;
  if (measures_) {
    known = {std::min(prefix, own),
             std::min(base.reading.size() - rejoining->kept, base.sharedSuffix)};
  }
  return VariantTyping::reading;
}

bool CandidateTyping::startsAsCandidate(const Base& base, const Rejoining& rejoining,
                                        std::size_t shared, std::string_view candidate,
                                        std::size_t end) const {
  // The reading is the first `own` bytes of the kana, then the base's reading from `kept` on: told
  // without making it, as most such variants keep the letter and are no readings.
  if (rejoining.own + base.reading.size() - rejoining.kept < end) return false;
  const std::string_view kana = scratch_.kana();
  std::size_t at = std::min(shared, end);
  if (at < rejoining.own) {
    const std::size_t to = std::min(rejoining.own, end);
    if (commonPrefix(slice(kana, at, to - at), slice(candidate, at, to - at)) != to - at) {
      return false;
    }
    at = to;
  }
  if (at == end) return true;
  const std::size_t from = rejoining.kept + (at - rejoining.own);
  return commonPrefix(slice(base.reading, from, end - at), slice(candidate, at, end - at)) ==
         end - at;
}

}  // namespace yorune::KeyEditSearch::detail
