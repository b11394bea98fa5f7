#include <algorithm>
#include <cassert>

#include "YoruneDomain/Correction/KeyEditSearchNormalizing.h"
#include "YoruneDomain/Correction/KeyEditSearchTyping.h"
#include "YoruneDomain/Support/Text.h"

// Scalars that seal the kana, which a candidate's typing rejoins the typed keys' at, and the
// readings of mixed-key variants before a candidate's edit, kept out of the typing's own unit so
// that its hot loops compile as they did.

namespace yorune::KeyEditSearch::detail {

void CandidateTyping::sealFloors(Base& base) const {
  fillFloors(base, [this](const Composition& before, const Composition& after) {
    return sealedFloor(before.kana(), after, floor(before, after));
  });
}

std::ptrdiff_t CandidateTyping::sealedFloor(std::string_view before, const Composition& after,
                                            std::ptrdiff_t floor) const {
  const std::string_view kana = after.kana();
  if (floor == kUntouched || !kana.starts_with(before)) return floor;
  std::optional<std::size_t> last;
  for (std::size_t at = floor == kWhole ? 0 : static_cast<std::size_t>(floor); at < kana.size();) {
    const std::size_t start = at;
    if (sealsKanaAt(kana, at)) last = start;
  }
  if (!last) return floor;
  if (*last >= before.size()) return kUntouched;
  return static_cast<std::ptrdiff_t>(*last);
}

bool CandidateTyping::sealsKanaAt(std::string_view text, std::size_t& at) const {
  // Kana and ASCII, most of the text, seal nothing.
  if (static_cast<unsigned char>(text[at]) < 0x80) {
    ++at;
    return false;
  }
  if (const char32_t scalar = threeByteScalar(text, at);
      scalar && isSimpleThreeByteScalar(scalar)) {
    at += 3;
    return false;
  }
  return sealsKana(text::decodeScalar(text, at));
}

bool CandidateTyping::holdsSeal(std::string_view text) const {
  for (std::size_t at = 0; at < text.size();) {
    if (sealsKanaAt(text, at)) return true;
  }
  return false;
}

void CandidateTyping::noteForms() {
  seals_ = true;
  for (const SymbolSequenceSet::Form& form : SymbolSequenceSet::standard()->forms()) {
    if (!isScalarText(form.form)) seals_ = false;
    for (std::size_t at = 0; at < form.form.size();) {
      formScalars_.push_back(text::decodeScalar(form.form, at));
    }
  }
}

bool CandidateTyping::sealsKana(char32_t scalar) const {
  if (text::isSimpleScalar(scalar)) return false;
  for (const auto& [known, seals] : sealing_) {
    if (known == scalar) return seals;
  }
  const std::optional<char32_t> made = text::apartScalar(scalar);
  const bool seals =
      made && std::find(formScalars_.begin(), formScalars_.end(), *made) == formScalars_.end();
  sealing_.emplace_back(scalar, seals);
  return seals;
}

std::size_t CandidateTyping::characterFloor(std::string_view kana) const {
  std::size_t at = kana.size();
  for (std::int64_t found = 0; found < readWindow_; ++found) {
    if (at == 0) return 0;
    // Where segmentation restarts at the scalar before, that scalar is the last character.
    std::size_t start = at - 1;
    while (start > 0 && isContinuationByte(kana[start])) --start;
    at = restartsAt(kana, start) ? start : text::lastCharacterStart(kana, at);
  }
  return at;
}

CandidateTyping::VariantTyping CandidateTyping::mixedPrefixVariantReading(
    std::string_view joined, std::size_t added, std::size_t baseIndex, std::string& reading,
    SharedReading& known) const {
  known = {};
  const std::size_t length = last_.prefixLength;
  if (!mixed_ || !last_.rejoined || last_.tailBase != 0 || last_.prefixBase != 0 ||
      baseIndex >= bases_.size() || added > length || length >= joined.size()) {
    return VariantTyping::unknown;
  }
  const Base& base = bases_[baseIndex];
  const std::string_view keys = base.keys;
  const std::size_t at = last_.at + 1;
  if (length + 1 > keys.size() || at > keys.size() || !base.starts[length + 1] ||
      !base.starts[at]) {
    return VariantTyping::unknown;
  }
  // The variant's keys are the base's up to one past where the candidate's typing began, and from
  // one past where it rejoined; between, they are the candidate's, one byte on. With its "n" where
  // the base has it, before both, they are: the candidate's keys are the typed keys' up to
  // `length` and from where it rejoined.
  const VariantKeys variant{joined, added};
  const bool sameKeys = added == base.added && base.added < at;
  assert(!sameKeys || (variant.startsWith(keys.substr(0, length + 1)) &&
                       variant.endsWith(last_.typed + 1, keys.substr(at))));
  if (!sameKeys && (!variant.startsWith(keys.substr(0, length + 1)) ||
                    !variant.endsWith(last_.typed + 1, keys.substr(at)))) {
    return VariantTyping::unknown;
  }
  // Its characters restart there as the candidate's did where its typing began, so that they are
  // the candidate's, one byte on, up to where that rejoined. Whether they restart looks at the
  // scalars about that byte, which four bytes on from the "n" are the candidate's.
  const auto byte = static_cast<unsigned char>(joined[length]);
  bool restarts = false;
  if (added + 4 <= length) {
    restarts = restartsAt(joined, length);
  } else {
    withAddedN(joined, added, reading);
    restarts = restartsAt(reading, length + 1);
  }
  if (!restarts && !(byte >= 0x20 && byte < 0x7F && base.asciiBreaks[length + 1])) {
    return VariantTyping::unknown;
  }
  const Composition& ours = bases_[0].states[length];
  const Composition& theirs = base.states[length + 1];
  const std::size_t sameEnd = base.sameEnds[length + 1];
  const std::size_t from = ours.kana().size() - sameEnd;
  const std::size_t headSize = theirs.kana().size() - sameEnd;
  // Both buffers' characters restart where their same end starts, and stay so while no key reads
  // or changes its first byte: the keys then read the same characters of both.
  if (ours.pending() != theirs.pending() || last_.touched <= from ||
      scratch_.kana().size() < from || !restartsAt(ours.kana(), from) ||
      !restartsAt(theirs.kana(), headSize)) {
    return VariantTyping::unknown;
  }
  assert(scratch_.kana().compare(0, from, ours.kana(), 0, from) == 0);
  const std::string_view head = std::string_view(theirs.kana()).substr(0, headSize);
  const std::string_view tail = std::string_view(scratch_.kana()).substr(from);
  const std::optional<Rejoining> rejoining = rejoiningAt(base, at, scratch_.pending(), head, tail);
  if (!rejoining) return VariantTyping::unknown;
  // Where the kana rejoins four bytes or more into the tail, whether it restarts there looks at
  // the tail alone.
  const std::string_view theirsThere = base.states[at].kana();
  const bool alike =
      base.floors[at] == kWhole || rejoining->kept >= theirsThere.size() ||
      (rejoining->own >= headSize + 4 && restartsAt(tail, rejoining->own - headSize) &&
       restartsAt(theirsThere, rejoining->kept));
  if (!alike) {
    reading.assign(head);
    reading.append(tail);
    if (!kanaRestartsAlike(reading, base, at, *rejoining)) return VariantTyping::unknown;
  }
  assemble(base, *rejoining, head, tail, reading);
  // It starts with the base's kana before the same end, and ends with the base's reading.
  if (measures_) {
    known = {std::min({base.sharedPrefixes[length + 1], headSize, rejoining->own}),
             std::min(base.reading.size() - rejoining->kept, base.sharedSuffix)};
  }
  return VariantTyping::reading;
}

}  // namespace yorune::KeyEditSearch::detail
