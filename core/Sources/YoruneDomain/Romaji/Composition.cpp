#include "YoruneDomain/Romaji/Composition.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <sstream>
#include <utility>

#include "YoruneDomain/Romaji/CompositionText.h"
#include "YoruneDomain/Romaji/KanaLayout.h"
#include "YoruneDomain/Support/ASCII.h"
#include "YoruneDomain/Support/Text.h"
#include "YoruneDomain/Support/TextDistance.h"

namespace yorune {
namespace {

using namespace compositionText;

// MARK: Resolution constants

struct NaRowForm {
  std::string_view vowelForm;
  std::string_view naRowForm;
};

constexpr std::array<NaRowForm, 8> kNaRowForms{{
    {"あ", "な"},
    {"い", "に"},
    {"う", "ぬ"},
    {"え", "ね"},
    {"お", "の"},
    {"や", "にゃ"},
    {"ゆ", "にゅ"},
    {"よ", "にょ"},
}};

}  // namespace

// MARK: Nasal ambiguity

std::int64_t Composition::NasalAmbiguity::followingCount(std::string_view in) const {
  return text::count(in) - kanaIndex - text::count(currentForm());
}

std::string Composition::NasalAmbiguity::followingText(std::string_view in) const {
  return std::string(text::dropFirst(in, kanaIndex + text::count(currentForm())));
}

bool Composition::NasalAmbiguity::operator==(const NasalAmbiguity& other) const {
  const bool evaluatedEqual =
      evaluatedFollowingText.has_value() == other.evaluatedFollowingText.has_value() &&
      (!evaluatedFollowingText ||
       text::canonicallyEqual(*evaluatedFollowingText, *other.evaluatedFollowingText));
  return kanaIndex == other.kanaIndex && text::canonicallyEqual(vowelForm, other.vowelForm) &&
         text::canonicallyEqual(naRowForm, other.naRowForm) && usesNaRow == other.usesNaRow &&
         evaluatedEqual;
}

bool Composition::Tail::operator==(const Tail& other) const {
  return text::canonicallyEqual(keys, other.keys) && rawStart == other.rawStart &&
         kanaStart == other.kanaStart && containsInvalidRomaji == other.containsInvalidRomaji &&
         startsWithUnconvertible == other.startsWithUnconvertible &&
         startsFreeRegion == other.startsFreeRegion;
}

// MARK: Creation and text upkeep

Composition::Composition(std::shared_ptr<const RomajiTable> table,
                         std::shared_ptr<const SymbolSequenceSet> symbolSequences)
    : table_(table ? std::move(table) : RomajiTable::standard()),
      symbolSequences_(symbolSequences ? std::move(symbolSequences)
                                       : SymbolSequenceSet::standard()) {}

Composition detail::readingOnlyComposition(
    std::shared_ptr<const RomajiTable> table,
    std::shared_ptr<const SymbolSequenceSet> symbolSequences) {
  Composition composition(std::move(table), std::move(symbolSequences));
  composition.setRawKeys(std::nullopt);
  return composition;
}

void Composition::assertKeptLengths() const {
  // The kept lengths stand in for counting the texts on every key; a drift would misplace every
  // boundary and tail after it.
  assert(kanaLength_ == text::count(kana_));
  assert(kanaEnd_ == lastSimpleScalar(kana_));
  assert(rawKeysLength_ == (rawKeys_ ? text::count(*rawKeys_) : 0));
}

void Composition::appendKana(std::string_view text, std::int64_t simpleLength) {
  // A simple scalar ending the kana and a simple one starting the text always have a boundary
  // between them (CR LF aside), so the counts add without either text being looked at.
  if (simpleLength >= 0 && !text.empty() &&
      (kana_.empty() || (kanaEnd_ != 0 && !(kanaEnd_ == '\r' && text.front() == '\n')))) {
    kana_.append(text);
    kanaLength_ += simpleLength;
  } else {
    text::appendCounted(kana_, kanaLength_, text);
  }
  kanaEnd_ = lastSimpleScalar(kana_);
  checkKeptLengths();
}

void Composition::dropLastKana(std::int64_t count) {
  if (count <= 0) return;
  if (count >= kanaLength_) {
    kana_.clear();
    kanaLength_ = 0;
    kanaEnd_ = 0;
    return;
  }
  kana_.resize(text::suffixStart(kana_, count));
  kanaLength_ -= count;
  kanaEnd_ = lastSimpleScalar(kana_);
  checkKeptLengths();
}

void Composition::setKana(std::string text) {
  kana_ = std::move(text);
  kanaLength_ = text::count(kana_);
  kanaEnd_ = lastSimpleScalar(kana_);
}

void Composition::appendRawKey(std::string_view key) {
  if (!rawKeys_) return;
  std::string& raw = *rawKeys_;
  // One ASCII key after nothing or after an ASCII key other than CR is a character of its own.
  if (key.size() == 1 && isASCIIByte(key.front()) &&
      (raw.empty() || (isASCIIByte(raw.back()) && raw.back() != '\r'))) {
    raw.push_back(key.front());
    ++rawKeysLength_;
  } else {
    text::appendCounted(raw, rawKeysLength_, key);
  }
  checkKeptLengths();
}

void Composition::setRawKeys(std::optional<std::string> keys) {
  rawKeys_ = std::move(keys);
  rawKeysLength_ = rawKeys_ ? text::count(*rawKeys_) : 0;
}

void Composition::keepWithin(std::int64_t kanaLength, bool trimsBoundaries) {
  if (trimsBoundaries) {
    std::erase_if(boundaries_, [&](const Boundary& b) { return b.kanaCount > kanaLength; });
    frozenKanaEnd_ = std::min(frozenKanaEnd_, kanaLength);
    englishKanaEnd_ = std::min(englishKanaEnd_, kanaLength);
  }
  std::erase_if(nasalAmbiguities_, [&](const NasalAmbiguity& a) {
    return a.kanaIndex + text::count(a.currentForm()) > kanaLength;
  });
  std::erase_if(frozenWords_,
                [&](const FrozenWord& w) { return w.kanaStart + w.wordLength > kanaLength; });
}

void Composition::reset() {
  kana_.clear();
  kanaLength_ = 0;
  kanaEnd_ = 0;
  pending_.clear();
  setRawKeys(std::string());
  containsInvalidRomaji_ = false;
  boundaries_.assign(1, Boundary{});
  frozenKanaEnd_ = 0;
  englishKanaEnd_ = 0;
  frozenWords_.clear();
  nasalAmbiguities_.clear();
  correctedWordKeyEdits_.reset();
  nasalWatchIndex_.reset();
  resolvedByLastKey_.reset();
}

// MARK: Key input

void Composition::insertRomajiText(std::string_view key) {
  // One ASCII key, as typed: one character, and well-formed.
  if (key.size() == 1 && isASCIIByte(key.front())) {
    insertRomajiCharacter(key);
    return;
  }
  const WellFormed keys(key);
  for (std::string_view character : text::Characters(keys.view())) {
    insertRomajiCharacter(character);
  }
}

void Composition::insertRomajiCharacter(std::string_view key) {
  appendRawKey(key);
  if (key.size() == 1 && isASCIIByte(key.front())) {
    const char lowered = ascii::lowercased(key.front());
    insertLetter(std::string_view(&lowered, 1));
  } else {
    insertLetter(text::lowercased(key));
  }
}

void Composition::insertLetter(std::string_view letter) {
  if (isCharacter(pending_, 'n') && isCharacter(letter, 'n')) {
    // "nn" is "ん" at once, whatever the table says.
    appendKana("ん", 1);
    pending_.clear();
    nasalWatchIndex_ = kanaLength_;
    resolvedByLastKey_.reset();
    if (rawKeys_) recordBoundary({rawKeysLength_, kanaLength_});
    return;
  }

  const std::optional<std::int64_t> watch = nasalWatchIndex_;
  nasalWatchIndex_.reset();
  if (letter.size() == 1) {
    pending_.push_back(letter.front());
  } else {
    pending_ += letter;
  }

  // The usual key: the letters begin a longer key and wait, or they are a key and resolve whole.
  // This is the first step of `resolvePending`, taken here without its loop.
  const RomajiTable::Lookup found = table_->lookup(pending_);
  if (found.isPrefix || (found.kana && found.kanaEnd != 0 && found.simpleKanaLength > 0 &&
                         kanaEnd_ != 0 && kanaEnd_ != '\r')) {
    resolvedByLastKey_.reset();
    if (!found.isPrefix) {
      // Simple kana after a simple scalar other than CR: a boundary lies between them.
      kana_ += *found.kana;
      kanaLength_ += found.simpleKanaLength;
      kanaEnd_ = found.kanaEnd;
      checkKeptLengths();
      pending_.clear();
    }
    if (watch) noteNasalAmbiguity(*watch);
    if (pending_.empty()) {
      if (symbolSequences_->mayEndWith(kanaEnd_)) mergeSymbolSequence();
      if (rawKeys_) recordBoundary({rawKeysLength_, kanaLength_});
    }
    return;
  }

  const std::size_t kanaBytesBefore = kana_.size();
  const std::size_t resolved = resolvePending();

  if (resolved > 0 && resolved < pending_.size()) {
    // Some letters resolved and others wait: one deletion shows the resolved letters again.
    // Resolution takes whole characters from the front, so what waits is the end of the
    // letters; bytes locate it when it is ASCII, and the text layer counts it otherwise.
    const std::string_view letters = pending_;
    const std::string_view waiting = letters.substr(resolved);
    const std::string_view keys = countOf(waiting) == static_cast<std::int64_t>(waiting.size())
                                      ? letters.substr(0, resolved)
                                      : text::dropLast(letters, text::characterCount(waiting));
    resolvedByLastKey_ = Reopenable{kana_.substr(kanaBytesBefore), std::string(keys)};
  } else {
    resolvedByLastKey_.reset();
  }
  if (resolved > 0) pending_.erase(0, resolved);
  if (watch) noteNasalAmbiguity(*watch);
  if (pending_.empty()) {
    mergeSymbolSequence();
    if (rawKeys_) recordBoundary({rawKeysLength_, kanaLength_});
  }
}

std::size_t Composition::resolvePending() {
  // Letters resolved from the front stay in `pending_` until the caller erases them, so that it
  // can tell what they were.
  std::size_t start = 0;
  while (start < pending_.size()) {
    const std::string_view rest = std::string_view(pending_).substr(start);
    const RomajiTable::Lookup found = table_->lookup(rest);
    if (found.kana && !found.isPrefix) {
      appendKana(*found.kana, found.simpleKanaLength);
      pending_.clear();
      return 0;
    }
    // A key that also begins a longer key waits; there is no fall-back to a shorter key.
    if (found.isPrefix || isCharacter(rest, 'n')) break;

    const std::size_t firstLength = characterLengthAt(rest, 0);
    const std::string_view first = rest.substr(0, firstLength);
    const std::size_t secondLength = characterLengthAt(rest, firstLength);
    const std::string_view second = rest.substr(firstLength, secondLength);
    const bool hasSecond = secondLength > 0;

    if (hasSecond && second == first && isConsonant(first)) {
      appendKana("っ", 1);
    } else if (isCharacter(first, 't') && isCharacter(second, 'c')) {
      appendKana("っ", 1);
    } else if (isCharacter(first, 'n') && hasSecond && !isVowelOrY(second)) {
      appendKana("ん", 1);
      if (rawKeys_) {
        const std::int64_t waiting = countOf(rest.substr(firstLength));
        recordBoundary({std::max<std::int64_t>(0, rawKeysLength_ - waiting), kanaLength_});
      }
    } else {
      appendKana(first, firstLength == 1 ? 1 : -1);
      containsInvalidRomaji_ = true;
    }
    start += firstLength;
  }
  return start;
}

void Composition::flushPending() {
  if (pending_ == "n") {
    appendKana("ん");
  } else if (!pending_.empty()) {
    appendKana(pending_);
    containsInvalidRomaji_ = true;
  }
  pending_.clear();
}

void Composition::insertKana(std::string_view text) {
  const WellFormed wellFormed(text);
  text = wellFormed.view();
  flushPending();
  nasalWatchIndex_.reset();
  resolvedByLastKey_.reset();
  setRawKeys(std::nullopt);
  if ((text == "゛" || text == "゜") && !kana_.empty()) {
    const std::size_t start = text::lastCharacterStart(kana_, kana_.size());
    const std::optional<std::string> combined =
        KanaLayout::combine(std::string_view(kana_).substr(start), text);
    if (combined) {
      dropLastKana(1);
      appendKana(*combined);
      return;
    }
  }
  appendKana(text);
}

void Composition::insertLiteral(std::string_view text, std::optional<std::string_view> rawKey) {
  const WellFormed wellFormed(text);
  text = wellFormed.view();
  const WellFormed wellFormedKey(rawKey.value_or(std::string_view()));
  if (rawKey) rawKey = wellFormedKey.view();
  flushPending();
  nasalWatchIndex_.reset();
  resolvedByLastKey_.reset();
  appendKana(text);
  for (std::string_view character : text::Characters(text)) {
    if (isAlphanumeric(character)) {
      englishKanaEnd_ = kanaLength_;
      break;
    }
  }
  mergeSymbolSequence();
  if (!rawKey) {
    setRawKeys(std::nullopt);
  } else if (rawKeys_) {
    appendRawKey(*rawKey);
    recordBoundary({rawKeysLength_, kanaLength_});
  }
}

bool Composition::replaceLeadingLongVowel(std::string_view with) {
  if (kana_ != "ー" || !pending_.empty() || !rawKeys_ || *rawKeys_ != "-") return false;
  setKana(text::repairedUTF8(with));
  return true;
}

// MARK: Deletion

void Composition::deleteBackward() {
  setRawKeys(std::nullopt);
  nasalWatchIndex_.reset();
  const std::optional<Reopenable> reopenable = std::move(resolvedByLastKey_);
  resolvedByLastKey_.reset();

  if (!pending_.empty()) {
    pending_.resize(text::lastCharacterStart(pending_, pending_.size()));
    if (pending_.empty() && reopenable) {
      // After "kk" (っk) one deletion shows "k" again, after "nk" (んk) it shows "n".
      const std::int64_t resolvedLength = text::count(reopenable->kana);
      const std::string_view end =
          std::string_view(kana_).substr(text::suffixStart(kana_, resolvedLength));
      if (resolvedLength <= kanaLength_ && text::canonicallyEqual(end, reopenable->kana)) {
        dropLastKana(resolvedLength);
        pending_ = reopenable->keys;
      }
    }
  } else {
    dropLastKana(1);
  }

  if (pending_.empty()) reopenTrailingLetters();
  keepWithin(kanaLength_, false);
  for (NasalAmbiguity& ambiguity : nasalAmbiguities_) ambiguity.evaluatedFollowingText.reset();
  if (kana_.empty() && pending_.empty()) reset();
}

void Composition::reopenTrailingLetters() {
  // A suffix longer than the longest key cannot be a prefix of one.
  const std::int64_t start = std::max(frozenKanaEnd_, englishKanaEnd_);
  const std::int64_t limit =
      std::min(kanaLength_ - start, std::max<std::int64_t>(0, table_->longestKey() - 1));
  std::int64_t run = 0;
  std::size_t end = kana_.size();
  while (run < limit && end > 0) {
    const std::size_t characterStart = text::lastCharacterStart(kana_, end);
    if (!isASCIILowercaseLetter(
            std::string_view(kana_).substr(characterStart, end - characterStart))) {
      break;
    }
    end = characterStart;
    ++run;
  }
  // Each letter of the run is one byte, so its last `n` characters are its last `n` bytes.
  for (std::int64_t n = run; n >= 1; --n) {
    const std::string_view candidate =
        std::string_view(kana_).substr(kana_.size() - static_cast<std::size_t>(n));
    if (table_->prefixes().contains(candidate)) {
      pending_ = std::string(candidate);
      dropLastKana(n);
      return;
    }
  }
}

// MARK: Nasal ambiguities

void Composition::noteNasalAmbiguity(std::int64_t at) {
  if (kanaLength_ > at) {
    const std::string_view rest =
        std::string_view(kana_).substr(text::suffixStart(kana_, kanaLength_ - at));
    // Each vowel form is one kana, a simple scalar: a simple first character is compared by bytes.
    const std::optional<std::string_view> first = firstSimpleCharacter(rest);
    for (const NaRowForm& form : kNaRowForms) {
      if (first ? *first == form.vowelForm : text::hasPrefix(rest, form.vowelForm)) {
        nasalAmbiguities_.push_back(NasalAmbiguity{
            at, std::string(form.vowelForm), std::string(form.naRowForm), false, std::nullopt});
        break;
      }
    }
    return;
  }
  // No new kana yet: the watch lasts while keys only add to `pending`.
  if (!pending_.empty()) nasalWatchIndex_ = at;
}

void Composition::setNasalReading(std::int64_t at, bool usesNaRow) {
  if (at < 0 || at >= static_cast<std::int64_t>(nasalAmbiguities_.size())) return;
  NasalAmbiguity& ambiguity = nasalAmbiguities_[static_cast<std::size_t>(at)];
  if (ambiguity.usesNaRow == usesNaRow) return;
  const std::int64_t position = ambiguity.kanaIndex;
  const std::string oldForm = ambiguity.currentForm();
  const std::int64_t oldLength = text::count(oldForm);
  // The form must still stand where it was recorded: a later edit (a voiced mark turning う into
  // ゔ, say) may have changed it, and the text there is then not this ambiguity's to rewrite.
  if (position < 0 || position + oldLength > kanaLength_) return;
  const std::size_t start = text::byteOffset(kana_, position);
  const std::size_t end =
      start + text::byteOffset(std::string_view(kana_).substr(start), oldLength);
  if (!text::canonicallyEqual(std::string_view(kana_).substr(start, end - start), oldForm)) return;

  ambiguity.usesNaRow = usesNaRow;
  const std::string& newForm = ambiguity.currentForm();
  setKana(kana_.substr(0, start) + newForm + kana_.substr(end));
  const std::int64_t shift = text::count(newForm) - oldLength;
  if (shift == 0) return;
  const auto move = [&](std::int64_t& value) {
    if (value > position) value += shift;
  };
  for (NasalAmbiguity& other : nasalAmbiguities_) move(other.kanaIndex);
  for (Boundary& boundary : boundaries_) move(boundary.kanaCount);
  move(frozenKanaEnd_);
  for (FrozenWord& word : frozenWords_) move(word.kanaStart);
  move(englishKanaEnd_);
  // A watch still running sits right after its "ん" at the end of the kana, and must stay there
  // for the vowel that follows to be recorded.
  if (nasalWatchIndex_) move(*nasalWatchIndex_);
}

void Composition::markNasalEvaluated(std::int64_t at, std::string_view followingText) {
  if (at < 0 || at >= static_cast<std::int64_t>(nasalAmbiguities_.size())) return;
  nasalAmbiguities_[static_cast<std::size_t>(at)].evaluatedFollowingText =
      std::string(followingText);
}

// MARK: Symbol sequences

void Composition::mergeSymbolSequence() {
  if (!pending_.empty() || kana_.empty()) return;
  // Most keys end the kana with a scalar no form ends with; then the window is not looked at.
  if (kanaEnd_ != 0 && !symbolSequences_->mayEndWith(kanaEnd_)) return;
  if (kanaEnd_ == 0) {
    // Nor where they end with a scalar that is not simple but that NFC leaves as it is and
    // combines with nothing (a pictograph, a joiner): it ends the NFC form of the kana too, and so
    // that of any form they end with.
    const text::ScalarBefore last = text::scalarBefore(kana_, kana_.size());
    if (last.wellFormed && !symbolSequences_->mayEndWith(last.scalar) &&
        text::isAllInert(std::string_view(kana_).substr(last.start))) {
      return;
    }
    // Nor, mostly, where they end with another: the end from the last restart point on decides.
    if (!symbolSequences_->mayMatchEndingWith(
            std::string_view(kana_).substr(text::restartPoint(kana_, kana_.size())))) {
      return;
    }
  }
  const std::int64_t longest = symbolSequences_->longestFormLength();
  if (longest == 0) return;
  // Only the last characters can end with a form.
  const std::string_view window = std::string_view(kana_).substr(text::suffixStart(kana_, longest));
  const std::optional<SymbolSequenceSet::Match> match = symbolSequences_->match(window);
  if (!match) return;
  dropLastKana(match->length);
  appendKana(match->symbol);
  keepWithin(kanaLength_, true);
}

// MARK: Readings

std::string Composition::conversionReading() const {
  return kana_ + (pending_ == "n" ? std::string("ん") : pending_);
}

std::string Composition::displayReading() const { return kana_ + pending_; }

bool Composition::isAlphanumeric(std::string_view character) {
  if (character.empty()) return false;
  std::size_t next = 0;
  const char32_t scalar = text::decodeScalar(character, next);
  if (next != character.size()) return false;
  if (scalar < 0x80) return ascii::isAlphanumeric(scalar);
  return (scalar >= 0xFF10 && scalar <= 0xFF19) || (scalar >= 0xFF21 && scalar <= 0xFF3A) ||
         (scalar >= 0xFF41 && scalar <= 0xFF5A);
}

// MARK: Correction tails

std::vector<Composition::Tail> Composition::tails() const { return tails(TailOptions{}); }

std::vector<Composition::Tail> Composition::tails(const TailOptions& options) const {
  std::vector<Tail> result;
  if (!rawKeys_) return result;
  const std::string& raw = *rawKeys_;
  // Byte offsets of the keys; keys of one byte each (the usual case) need no segmentation.
  const bool keysAreBytes = rawKeysLength_ == static_cast<std::int64_t>(raw.size());
  const std::vector<std::size_t> rawEnds =
      keysAreBytes ? std::vector<std::size_t>() : text::characterBoundaries(raw);
  const std::int64_t r =
      keysAreBytes ? rawKeysLength_ : static_cast<std::int64_t>(rawEnds.size()) - 1;
  const auto rawOffset = [&](std::int64_t q) {
    return keysAreBytes ? static_cast<std::size_t>(q) : rawEnds[static_cast<std::size_t>(q)];
  };

  // Per kana position p: bit 0, the character at p is an ASCII letter; bit 1, letterFrom(p),
  // some character at a position >= p is.
  constexpr std::uint8_t kIsLetter = 1;
  constexpr std::uint8_t kLetterFrom = 2;
  std::vector<std::uint8_t> kanaFlags;
  kanaFlags.reserve(static_cast<std::size_t>(kanaLength_) + 1);

  if (kanaLength_ == static_cast<std::int64_t>(text::scalarCount(kana_))) {
    // Every scalar is a character of its own: step by scalars.
    std::size_t offset = 0;
    while (offset < kana_.size()) {
      const std::size_t start = offset;
      text::decodeScalar(kana_, offset);
      kanaFlags.push_back(offset - start == 1 && ascii::isLetter(kana_[start]) ? kIsLetter : 0);
    }
  } else {
    for (std::string_view character : text::Characters(kana_)) {
      kanaFlags.push_back(character.size() == 1 && ascii::isLetter(character.front()) ? kIsLetter
                                                                                      : 0);
    }
  }
  const std::int64_t k = static_cast<std::int64_t>(kanaFlags.size());
  kanaFlags.push_back(0);
  for (std::int64_t p = k - 1; p >= 0; --p) {
    const auto at = static_cast<std::size_t>(p);
    if ((kanaFlags[at] & kIsLetter) || (kanaFlags[at + 1] & kLetterFrom))
      kanaFlags[at] |= kLetterFrom;
  }

  // lowercaseFrom(q): every key at a position >= q is "a" to "z".
  std::vector<std::uint8_t> lowercaseFrom;
  if (options.requiresLowercaseLetters) {
    lowercaseFrom.assign(static_cast<std::size_t>(r) + 1, 1);
    for (std::int64_t q = r - 1; q >= 0; --q) {
      const std::size_t start = rawOffset(q);
      const std::string_view key = std::string_view(raw).substr(start, rawOffset(q + 1) - start);
      lowercaseFrom[static_cast<std::size_t>(q)] =
          isASCIILowercaseLetter(key) && lowercaseFrom[static_cast<std::size_t>(q + 1)];
    }
  }

  result.reserve(boundaries_.size());
  for (const Boundary& boundary : boundaries_) {
    const std::int64_t rawStart = boundary.rawCount;
    const std::int64_t kanaStart = boundary.kanaCount;
    if (rawStart < 0 || rawStart >= r) continue;
    if (kanaStart < frozenKanaEnd_ || kanaStart < 0 || kanaStart > k) continue;
    if (options.maximumKeyCount && r - rawStart > *options.maximumKeyCount) continue;
    const std::uint8_t flags = kanaFlags[kanaStart];
    const bool containsLetter = (flags & kLetterFrom) != 0;
    if (options.requiresInvalidRomaji && !containsLetter) continue;
    if (options.requiresLowercaseLetters && !lowercaseFrom[rawStart]) {
      continue;
    }
    result.push_back(Tail{
        raw.substr(rawOffset(rawStart)),
        rawStart,
        kanaStart,
        containsLetter,
        (flags & kIsLetter) != 0,
        kanaStart == frozenKanaEnd_,
    });
  }
  return result;
}

// MARK: Equality and descriptions

bool Composition::operator==(const Composition& other) const {
  const bool rawKeysEqual = rawKeys_.has_value() == other.rawKeys_.has_value() &&
                            (!rawKeys_ || text::canonicallyEqual(*rawKeys_, *other.rawKeys_));
  return text::canonicallyEqual(kana_, other.kana_) &&
         text::canonicallyEqual(pending_, other.pending_) && rawKeysEqual &&
         containsInvalidRomaji_ == other.containsInvalidRomaji_ &&
         boundaries_ == other.boundaries_ && nasalAmbiguities_ == other.nasalAmbiguities_;
}

std::string description(const Composition& composition) {
  return "Composition(length: " +
         std::to_string(text::characterCount(composition.displayReading())) + ")";
}

std::ostream& operator<<(std::ostream& out, const Composition& composition) {
  return out << description(composition);
}

std::string description(const Composition::NasalAmbiguity& ambiguity) {
  return "NasalAmbiguity(kanaIndex: " + std::to_string(ambiguity.kanaIndex) +
         ", usesNaRow: " + (ambiguity.usesNaRow ? "true" : "false") + ")";
}

std::ostream& operator<<(std::ostream& out, const Composition::NasalAmbiguity& ambiguity) {
  return out << description(ambiguity);
}

std::string description(const Composition::Tail& tail) {
  return "Tail(keysLength: " + std::to_string(text::characterCount(tail.keys)) +
         ", rawStart: " + std::to_string(tail.rawStart) +
         ", kanaStart: " + std::to_string(tail.kanaStart) + ")";
}

std::ostream& operator<<(std::ostream& out, const Composition::Tail& tail) {
  return out << description(tail);
}

std::ostream& operator<<(std::ostream& out, const Composition::Boundary& boundary) {
  return out << "Boundary(rawCount: " << boundary.rawCount << ", kanaCount: " << boundary.kanaCount
             << ")";
}

std::string typedReading(std::string_view keys, const std::shared_ptr<const RomajiTable>& table) {
  Composition composition(table, SymbolSequenceSet::standard());
  for (const std::string_view key : text::Characters(keys)) composition.insertRomaji(key);
  return composition.conversionReading();
}

}  // namespace yorune
