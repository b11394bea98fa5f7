#include "YoruneDomain/Romaji/Composition.h"

// The usual key typed in one step: an ASCII key whose letters wait, resolve to simple kana, or
// double, after a simple scalar. Apart from the rest of the buffer, so that the compiler keeps
// the few string writes of a key inline here (in the larger unit it stops inlining them).

#include <optional>
#include <utility>

#include "YoruneDomain/Romaji/CompositionText.h"
#include "YoruneDomain/Support/ASCII.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

using namespace compositionText;

// MARK: Key input

void Composition::appendRawLetter(std::string* raw, char key) {
  if (raw == nullptr) return;
  raw->push_back(key);
  ++rawKeysLength_;
}

void Composition::insertRomaji(std::string_view key) {
  // The usual key in one step, here, so that it costs one call; any other key, and any longer
  // text, goes the long way.
  if (key.size() != 1 || !isASCIIByte(key.front())) return insertRomajiText(key);
  // What the long way does for an ASCII key whose letters wait or resolve to simple kana after a
  // simple scalar.
  std::string* const raw = rawKeys_ ? &*rawKeys_ : nullptr;
  if (raw && !raw->empty() && (!isASCIIByte(raw->back()) || raw->back() == '\r')) {
    return insertRomajiText(key);
  }
  const char letter = ascii::lowercased(key.front());
  if (letter == 'n' && isCharacter(pending_, 'n')) return insertRomajiText(key);
  // A boundary lies after the kana: simple text appended starts a character of its own.
  const bool endsSimply = kanaTakesSimpleText();
  const RomajiTable::Step* const step = table_->step(pending_, letter);
  if (step == nullptr || (!step->isPrefix() && !step->hasKana())) {
    const bool typed =
        endsSimply && (pending_.empty() ? typeUnresolvedLetter(raw, key.front(), letter)
                                        : typeDoubledLetter(raw, key.front(), letter));
    if (!typed) insertRomajiText(key);
    return;
  }
  if (!step->isPrefix() &&
      !(step->hasKana() && step->kanaEnd() != 0 && step->simpleKanaLength() > 0 && endsSimply)) {
    return insertRomajiText(key);
  }

  appendRawLetter(raw, key.front());
  resolvedByLastKey_.reset();
  // A doubled "n" watches for the kana that follows it.
  const std::optional<std::int64_t> watch = nasalWatchIndex_;
  nasalWatchIndex_.reset();
  if (step->isPrefix()) {
    pending_.push_back(letter);
    if (watch) noteNasalAmbiguity(*watch);
    checkKeptLengths();
    return;
  }
  // Byte by byte: a few bytes, where an append would call the library to copy them.
  for (const char byte : table_->kana(*step)) kana_.push_back(byte);
  // The boundary is made of the counts as held here, not as read back after the call.
  const Boundary end{rawKeysLength_, kanaLength_ + step->simpleKanaLength()};
  kanaLength_ = end.kanaCount;
  kanaEnd_ = step->kanaEnd();
  pending_.clear();
  if (watch) noteNasalAmbiguity(*watch);
  if (symbolSequences_->mayEndWith(kanaEnd_)) {
    mergeSymbolSequence();
    if (raw) recordBoundary({rawKeysLength_, kanaLength_});
  } else if (raw) {
    recordBoundary(end);
  }
  checkKeptLengths();
}

bool Composition::kanaTakesSimpleText() const {
  if (kanaEnd_ != 0) return kanaEnd_ != '\r';
  if (kana_.empty()) return true;
  // The last scalar is no simple one (or U+0000): a mark, a pictograph or a sign, after which a
  // key's kana mostly starts a character, found without the kana segmented.
  const text::ScalarBefore last = text::scalarBefore(kana_, kana_.size());
  return last.wellFormed && !text::joinsSimpleScalar(last.scalar);
}

bool Composition::typeDoubledLetter(std::string* raw, char key, char letter) {
  // No key: a doubled consonant gives "っ" and an "n" before a consonant "ん", and the second
  // letter waits when it begins a key (else it resolves, or fails, the long way).
  if (pending_.size() != 1) return false;
  const char first = pending_.front();
  const bool isDoubled = first == letter && isConsonant(first);
  const bool isNasal = first == 'n' && !isVowelOrY(letter);
  if (!isDoubled && !isNasal) return false;
  const RomajiTable::Step* const waiting = table_->step({}, letter);
  if (waiting == nullptr || !waiting->isPrefix()) return false;
  appendRawLetter(raw, key);
  const std::string_view resolved = isDoubled ? "っ" : "ん";
  for (const char byte : resolved) kana_.push_back(byte);
  ++kanaLength_;
  kanaEnd_ = isDoubled ? U'っ' : U'ん';
  if (isNasal && raw) recordBoundary({rawKeysLength_ - 1, kanaLength_});
  // In place: the texts of the last ones are reused.
  if (!resolvedByLastKey_) resolvedByLastKey_.emplace();
  resolvedByLastKey_->kana.assign(resolved);
  resolvedByLastKey_->keys.assign(1, first);
  pending_.front() = letter;
  if (const std::optional<std::int64_t> watch = std::exchange(nasalWatchIndex_, std::nullopt)) {
    noteNasalAmbiguity(*watch);
  }
  checkKeptLengths();
  return true;
}

bool Composition::typeUnresolvedLetter(std::string* raw, char key, char letter) {
  // A lone "n" waits even where no key begins with it.
  if (letter == 'n') return false;
  appendRawLetter(raw, key);
  resolvedByLastKey_.reset();
  kana_.push_back(letter);
  ++kanaLength_;
  kanaEnd_ = static_cast<unsigned char>(letter);
  containsInvalidRomaji_ = true;
  if (const std::optional<std::int64_t> watch = std::exchange(nasalWatchIndex_, std::nullopt)) {
    noteNasalAmbiguity(*watch);
  }
  mergeSymbolSequence();
  if (raw) recordBoundary({rawKeysLength_, kanaLength_});
  checkKeptLengths();
  return true;
}

}  // namespace yorune
