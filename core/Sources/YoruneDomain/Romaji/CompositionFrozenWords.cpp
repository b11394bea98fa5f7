/*
 * Rewrites a romaji composition when a correction is applied, and works back from its kana to the
 * keys that were typed. freeze puts a fixed word over the tail of the buffer and types the later
 * keys again through insertRomaji, while truncated and dropReadingPrefix cut from the end and from
 * the start. All three must keep kana, raw keys, boundaries, frozen words and nasal ambiguities in
 * step, with positions counted in characters. The queries rest on that state: rawIndex turns a
 * reading position into a key position, and the keys found there go through the static
 * romajiReading.
 */
#include "YoruneDomain/Romaji/Composition.h"

// Frozen words, cutting the buffer back, and the readings behind the keys: what applying a
// correction does to the buffer.

#include <algorithm>
#include <utility>

#include "YoruneDomain/Romaji/CompositionText.h"
#include "YoruneDomain/Support/Text.h"
#include "YoruneDomain/Support/TextDistance.h"

namespace yorune {

using namespace compositionText;

// MARK: Frozen words, truncation and readings

std::optional<std::string> Composition::romajiReading(
    std::string_view of, const std::shared_ptr<const RomajiTable>& table) {
  // A composition of its own types the keys, so the state of the caller's buffer neither affects
  // the reading nor changes.
  Composition composition(table, SymbolSequenceSet::standard());
  composition.insertRomaji(of);
  if (composition.containsInvalidRomaji_) return std::nullopt;
  // Letters still waiting mean the keys stop inside a syllable, except a lone "n", which can stand
  // for "ん": "ken" reads "けん", while "kek" has no reading.
  if (!composition.pending_.empty() && composition.pending_ != "n") return std::nullopt;
  std::string reading = composition.kana_;
  if (composition.pending_ == "n") reading += "ん";
  if (reading.empty()) return std::nullopt;
  return reading;
}

void Composition::freeze(const Freeze& arguments) {
  const WellFormed keys(arguments.keys);
  const WellFormed wellFormedWord(arguments.as);
  const WellFormed replaying(arguments.replaying);
  // Both starts are clamped to the lengths before the rewrite, and the raw prefix is copied out
  // before setRawKeys replaces its source.
  const std::int64_t rawStart = std::clamp<std::int64_t>(arguments.rawStart, 0, rawKeysLength_);
  const std::int64_t kanaStart = std::clamp<std::int64_t>(arguments.kanaStart, 0, kanaLength_);
  const std::string_view word = wellFormedWord.view();
  const std::string rawPrefix =
      rawKeys_ ? std::string(text::prefix(*rawKeys_, rawStart)) : std::string();

  // A boundary past either start describes text that the word is about to replace.
  std::erase_if(boundaries_, [&](const Boundary& b) {
    return b.rawCount > rawStart || b.kanaCount > kanaStart;
  });
  setKana(std::string(text::prefix(kana_, kanaStart)) + std::string(word));
  pending_.clear();
  setRawKeys(rawPrefix + std::string(keys.view()));

  // An ambiguity whose form reaches into the word would let a later reading switch rewrite the
  // word, so only those wholly before it stay.
  std::erase_if(nasalAmbiguities_, [&](const NasalAmbiguity& a) {
    return a.kanaIndex + text::count(a.currentForm()) > kanaStart;
  });
  nasalWatchIndex_.reset();
  resolvedByLastKey_.reset();
  // Read after setKana, so the end includes the new word.
  frozenKanaEnd_ = kanaLength_;
  std::erase_if(frozenWords_,
                [&](const FrozenWord& w) { return w.kanaStart + w.wordLength > kanaStart; });

  const std::string lowercasedKeys = text::lowercased(keys.view());
  const std::string lowercasedWord = text::lowercased(word);
  // A word that equals its keys apart from case is kept as English, with the kana its keys would
  // give, if they give one. Any other word is a correction, and only the largest edit distance so
  // far is remembered: "helo" made "hello" counts 1.
  if (text::canonicallyEqual(lowercasedWord, lowercasedKeys)) {
    frozenWords_.push_back(FrozenWord{kanaStart, rawStart, std::string(word),
                                      romajiReading(keys.view(), table_), text::count(word)});
    englishKanaEnd_ = kanaLength_;
  } else {
    correctedWordKeyEdits_ = std::max(correctedWordKeyEdits_.value_or(0),
                                      text::editDistance(lowercasedKeys, lowercasedWord));
  }
  // The word's end becomes an alignment point before more keys arrive. With rawStart 3, kanaStart
  // 2, keys "helo" and word "hello", it is {7, 7}.
  recordBoundary({rawKeysLength_, kanaLength_});
  insertRomaji(replaying.view());
}

Composition Composition::truncated(Boundary to) const {
  Composition copy = *this;
  const std::int64_t kanaCount = std::clamp<std::int64_t>(to.kanaCount, 0, kanaLength_);
  // Without raw keys there is no length to cap the count, so it only filters the boundaries below.
  std::int64_t rawCount = std::max<std::int64_t>(0, to.rawCount);
  if (rawKeys_) rawCount = std::min(rawCount, rawKeysLength_);
  copy.setKana(std::string(text::prefix(kana_, kanaCount)));
  copy.pending_.clear();
  if (rawKeys_) {
    copy.setRawKeys(std::string(text::prefix(*rawKeys_, rawCount)));
  }
  std::erase_if(copy.boundaries_, [&](const Boundary& b) {
    return b.rawCount > rawCount || b.kanaCount > kanaCount;
  });
  // Only a maximum is held, so it cannot be recomputed for the words that survive a cut into the
  // frozen part. The test must come before frozenKanaEnd_ is lowered, or it could never be true.
  if (kanaCount < copy.frozenKanaEnd_) copy.correctedWordKeyEdits_.reset();
  copy.frozenKanaEnd_ = std::min(copy.frozenKanaEnd_, kanaCount);
  copy.englishKanaEnd_ = std::min(copy.englishKanaEnd_, kanaCount);
  std::erase_if(copy.frozenWords_,
                [&](const FrozenWord& w) { return w.kanaStart + w.wordLength > kanaCount; });
  std::erase_if(copy.nasalAmbiguities_, [&](const NasalAmbiguity& a) {
    return a.kanaIndex + text::count(a.currentForm()) > kanaCount;
  });
  // Both describe the last keys typed, which no longer need be the end of the copy.
  copy.nasalWatchIndex_.reset();
  copy.resolvedByLastKey_.reset();
  return copy;
}

void Composition::dropReadingPrefix(std::int64_t count) {
  count = std::max<std::int64_t>(0, count);
  if (count >= text::count(conversionReading())) {
    reset();
    return;
  }
  if (kanaLength_ < count) {
    // The prefix reaches into the pending letters.
    kana_.clear();
    // kana_ is emptied directly here, so its kept length and last scalar have to be zeroed with
    // it.
    kanaLength_ = 0;
    kanaEnd_ = 0;
    pending_.clear();
    frozenWords_.clear();
    nasalAmbiguities_.clear();
    // The "ん" a running watch follows is gone with the rest.
    nasalWatchIndex_.reset();
  } else {
    setKana(std::string(text::dropFirst(kana_, count)));
    // A word that starts inside the dropped prefix goes whole, even if its tail remains. Erasing
    // first keeps the shifted starts from going negative: with count 3, a word at 2 is removed and
    // one at 4 moves to 1.
    std::erase_if(frozenWords_, [&](const FrozenWord& w) { return w.kanaStart < count; });
    for (FrozenWord& word : frozenWords_) word.kanaStart -= count;
    std::erase_if(nasalAmbiguities_, [&](const NasalAmbiguity& a) { return a.kanaIndex < count; });
    for (NasalAmbiguity& ambiguity : nasalAmbiguities_) ambiguity.kanaIndex -= count;
    // A running watch is a kana position like the ambiguities, and moves with them.
    if (nasalWatchIndex_ && *nasalWatchIndex_ < count) nasalWatchIndex_.reset();
    if (nasalWatchIndex_) *nasalWatchIndex_ -= count;
  }
  // The raw keys still spell the dropped prefix and would no longer line up with the kana.
  setRawKeys(std::nullopt);
  containsInvalidRomaji_ = false;
}

std::optional<Composition::Boundary> Composition::boundaryAfterEnglish() const {
  if (englishKanaEnd_ < 1) {
    if (boundaries_.empty()) return std::nullopt;
    return boundaries_.front();
  }
  // Searched from the back, so the latest boundary wins where several share a kana count. There is
  // none when the English end falls between boundaries, as it can after a cut inside a word.
  for (auto b = boundaries_.rbegin(); b != boundaries_.rend(); ++b) {
    if (b->kanaCount == englishKanaEnd_) return *b;
  }
  return std::nullopt;
}

// Gives the keys from `from` on, with an extra "n" wherever an ambiguity is read in the na row.
// Raw keys "konna" with boundary {2, 1} and such an ambiguity at kana 1 give "konnna". If one of
// these ambiguities has no boundary at its position, the whole result is none.
std::optional<std::string> Composition::spelledKeys(std::int64_t from) const {
  if (!rawKeys_) return std::nullopt;
  std::vector<std::string> keys = text::characterStrings(*rawKeys_);
  const std::int64_t start =
      std::clamp<std::int64_t>(from, 0, static_cast<std::int64_t>(keys.size()));
  // From the last ambiguity back, so the positions of earlier ones stay valid.
  for (auto ambiguity = nasalAmbiguities_.rbegin(); ambiguity != nasalAmbiguities_.rend();
       ++ambiguity) {
    if (!ambiguity->usesNaRow) continue;
    const auto boundary =
        std::find_if(boundaries_.begin(), boundaries_.end(),
                     [&](const Boundary& b) { return b.kanaCount == ambiguity->kanaIndex; });
    if (boundary == boundaries_.end()) return std::nullopt;
    if (boundary->rawCount < 0 || boundary->rawCount > static_cast<std::int64_t>(keys.size())) {
      return std::nullopt;
    }
    // Inserting only past `start` leaves `start` pointing at the same key.
    if (boundary->rawCount > start) {
      keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(boundary->rawCount), "n");
    }
  }
  std::string result;
  for (std::size_t i = static_cast<std::size_t>(start); i < keys.size(); ++i) result += keys[i];
  return result;
}

std::optional<std::int64_t> Composition::rawIndex(std::int64_t atReading) const {
  for (const FrozenWord& word : frozenWords_) {
    // freeze stores only words that match their keys apart from case, so one character is taken as
    // one key. For a word at kana 2 and raw 3, position 4 gives 3 + 4 - 2 = 5. Both ends of the
    // word count as inside.
    if (word.kanaStart <= atReading && atReading <= word.kanaStart + word.wordLength) {
      return word.rawStart + atReading - word.kanaStart;
    }
  }
  // The end of the reading takes in waiting letters, which have no boundary yet, so it maps to the
  // end of the raw keys.
  if (atReading == text::count(conversionReading())) {
    if (!rawKeys_) return std::nullopt;
    return rawKeysLength_;
  }
  for (const Boundary& boundary : boundaries_) {
    if (boundary.kanaCount == atReading) return boundary.rawCount;
  }
  return std::nullopt;
}

namespace {

// The keys from character `start` up to `stop` of `keys`, when each is "a" to "z" or "-".
std::optional<std::string> spellableKeys(std::string_view keys, std::int64_t start,
                                         std::int64_t stop) {
  const std::string_view range = text::slice(keys, start, stop - start);
  for (std::string_view key : text::Characters(range)) {
    if (!isASCIILowercaseLetter(key) && key != "-") return std::nullopt;
  }
  return std::string(range);
}

}  // namespace

std::optional<std::string> Composition::romajiReading(ReadingRange ofReading) const {
  if (!rawKeys_) return std::nullopt;
  const std::int64_t readingLength = text::count(conversionReading());
  const std::int64_t lower = std::clamp<std::int64_t>(ofReading.lowerBound, 0, readingLength);
  const std::int64_t upper = std::clamp<std::int64_t>(ofReading.upperBound, 0, readingLength);
  if (lower >= upper) return std::nullopt;
  // The range must overlap a frozen word, not just touch it: a range ending at 5 misses a word
  // starting at 5.
  const auto word =
      std::find_if(frozenWords_.begin(), frozenWords_.end(), [&](const FrozenWord& w) {
        return w.kanaStart < upper && lower < w.kanaStart + w.wordLength;
      });
  if (word == frozenWords_.end()) return std::nullopt;
  const std::optional<std::int64_t> start = rawIndex(lower);
  const std::optional<std::int64_t> end = rawIndex(upper);
  if (!start || !end || *start < 0 || *start >= *end || rawKeysLength_ < *end) return std::nullopt;
  const std::optional<std::string> keys = spellableKeys(*rawKeys_, *start, *end);
  if (!keys) return std::nullopt;
  return romajiReading(*keys, table_);
}

std::optional<std::string> Composition::conversionReadingWithFrozenWordsAsKana() const {
  if (frozenWords_.empty()) return std::nullopt;
  std::vector<std::string> characters = text::characterStrings(conversionReading());
  const std::int64_t n = static_cast<std::int64_t>(characters.size());
  bool replaced = false;
  const auto replace = [&](std::int64_t from, std::int64_t to, const std::string& reading) {
    const auto size = static_cast<std::int64_t>(characters.size());
    from = std::clamp<std::int64_t>(from, 0, size);
    to = std::clamp<std::int64_t>(to, from, size);
    characters.erase(characters.begin() + static_cast<std::ptrdiff_t>(from),
                     characters.begin() + static_cast<std::ptrdiff_t>(to));
    const std::vector<std::string> added = text::characterStrings(reading);
    characters.insert(characters.begin() + static_cast<std::ptrdiff_t>(from), added.begin(),
                      added.end());
    replaced = true;
  };

  // From the last word back, so the positions of earlier words stay valid.
  for (std::size_t i = frozenWords_.size(); i-- > 0;) {
    const FrozenWord& word = frozenWords_[i];
    const std::int64_t end = word.kanaStart + word.wordLength;
    // A word that reaches past the present reading is left alone.
    if (n < end) continue;
    if (word.romajiReading) {
      replace(word.kanaStart, end, *word.romajiReading);
      continue;
    }
    // Extend the word to a later alignment point whose keys complete valid romaji.
    const std::int64_t limit = i + 1 < frozenWords_.size() ? frozenWords_[i + 1].kanaStart : n;
    std::vector<std::int64_t> ends;
    for (const Boundary& boundary : boundaries_) {
      if (end < boundary.kanaCount && boundary.kanaCount <= limit)
        ends.push_back(boundary.kanaCount);
    }
    if (end < n && n <= limit) ends.push_back(n);
    std::stable_sort(ends.begin(), ends.end());
    // The nearest end is tried first, and the first one that reads wins. "gam" frozen before "え"
    // has no reading alone, but the keys "game" up to position 4 turn all four characters into
    // "がめ".
    for (const std::int64_t p : ends) {
      if (!rawKeys_) continue;
      const bool spansWord =
          std::any_of(frozenWords_.begin(), frozenWords_.end(), [&](const FrozenWord& w) {
            return w.kanaStart < p && w.kanaStart + w.wordLength > word.kanaStart;
          });
      if (!spansWord) continue;
      const std::optional<std::int64_t> start = rawIndex(word.kanaStart);
      const std::optional<std::int64_t> stop = rawIndex(p);
      if (!start || !stop || *start < 0 || *start >= *stop || rawKeysLength_ < *stop) continue;
      const std::optional<std::string> keys = spellableKeys(*rawKeys_, *start, *stop);
      if (!keys) continue;
      const std::optional<std::string> reading = romajiReading(*keys, table_);
      if (!reading) continue;
      replace(word.kanaStart, p, *reading);
      break;
    }
  }
  // None tells the caller that no word could be read as kana, so the reading would be unchanged.
  if (!replaced) return std::nullopt;
  std::string result;
  for (const std::string& character : characters) result += character;
  return result;
}

}  // namespace yorune
