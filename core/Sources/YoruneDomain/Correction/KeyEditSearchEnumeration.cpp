#include "YoruneDomain/Correction/KeyEditSearchEnumeration.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "YoruneDomain/Correction/KeyEditSearchNormalizing.h"
#include "YoruneDomain/Correction/KeyEditSearchParting.h"
#include "YoruneDomain/Correction/KeyEditSearchReadings.h"
#include "YoruneDomain/Correction/KeyEditSearchTypedText.h"
#include "YoruneDomain/Correction/KeyEditSearchTyping.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune::KeyEditSearch::detail {
namespace {

// The unchanged characters each side of the change that the ranking's local gain looks at.
constexpr std::int64_t kRankingWindow = 3;

// The reading of the typed keys in NFC; none when they type no reading.
std::optional<std::string> normalizedReading(std::string_view keys,
                                             const std::shared_ptr<const RomajiTable>& table) {
  std::optional<std::string> typed = KeyEditSearch::reading(keys, table);
  if (typed) typed = normalized(std::move(*typed));
  return typed;
}

// One enumeration: the typed keys and reading, what is known of them, the edits found so far and
// the buffers each candidate is built and typed in. `run` tries every candidate; each step below
// works on the candidate the one before it left in `joined_` (and `candidate_`).
class EditEnumeration {
 public:
  EditEnumeration(std::string_view keys, std::int64_t from, const Costs& costs,
                  const std::shared_ptr<const RomajiTable>& table, bool reusesPrefixes,
                  std::string_view raw, const Plausibility* plausibility)
      : keys_(keys),
        costs_(costs),
        plausibility_(plausibility),
        typedKeys_(text::characters(keys)),
        offsets_(text::characterBoundaries(keys)),
        count_(typedKeys_.size()),
        typing_(typedKeys_, table, reusesPrefixes),
        scalarKeys_(typing_.readsScalarText() ||
                    std::all_of(keys.begin(), keys.end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x80; })),
        typed_(normalizedReading(keys, table)),
        typedPronunciation_(typed_
                                ? std::optional<std::string>(KeyEditSearch::pronunciation(*typed_))
                                : std::nullopt),
        readingsAreNormalized_(scalarKeys_ && table == RomajiTable::standard()),
        assemblesNFC_(!scalarKeys_ && table == RomajiTable::standard() &&
                      typing_.rejoinsTypedKeys() &&
                      std::all_of(typedKeys_.begin(), typedKeys_.end(), normalizesToOneScalar)),
        mixedKeys_(!scalarKeys_ && !assemblesNFC_ && table == RomajiTable::standard() &&
                   typing_.rejoinsTypedKeys()),
        normalizing_(
            assemblesNFC_ || mixedKeys_
                ? std::make_unique<NormalizedReadings>(
                      raw.empty() ? KeyEditSearch::rawReading(keys, table) : std::string(raw),
                      typedKeys_)
                : nullptr),
        expected_(expectedEdits(count_, from)),
        results_(keys,
                 assemblesNFC_ || mixedKeys_ ? std::string_view(normalizing_->typed())
                 : readingsAreNormalized_ && raw.empty() && !keys.empty()
                     ? std::string_view(KeyEditSearch::rawReading(keys, table))
                     : raw,
                 expected_),
        raw_(results_.original()),
        partsFromRaw_(readingsAreNormalized_ || assemblesNFC_ || mixedKeys_),
        firstLetter_(static_cast<std::size_t>(
            std::find_if(raw_.begin(), raw_.end(), isASCIILetterByte) - raw_.begin())),
        lettersEnd_(static_cast<std::size_t>(
            raw_.rend() - std::find_if(raw_.rbegin(), raw_.rend(), isASCIILetterByte))),
        gains_(plausibility ? std::optional<TypedText>(std::in_place, raw_) : std::nullopt),
        byReading_(expected_),
        typedIsSimple_(typed_ && text::isSimpleText(*typed_)),
        typedSound_(
            mixedKeys_ && typed_ && !typedIsSimple_
                ? std::optional<TypedPronunciation>(std::in_place, raw_, *typedPronunciation_)
                : std::nullopt),
        start_(static_cast<std::size_t>(
            std::clamp<std::int64_t>(from, 0, static_cast<std::int64_t>(count_)))) {
    if (scalarKeys_) {
      for (std::size_t b = 0; b + 2 < keys.size(); ++b) {
        if (keys[b] == 'n' && keys[b + 1] == 'n' &&
            KeyEditSearch::vowels.find(keys[b + 2]) != std::string_view::npos &&
            (b == 0 || keys[b - 1] != 'n')) {
          typedNasalSites_.push_back(b);
        }
      }
    }
    if (partsFromRaw_) typing_.measureAgainst(raw_);
    // Such keys' raw readings are normalized a stretch at a time, from where they part from the
    // typed keys' raw reading, which their typing tells.
    if (normalizing_) {
      typing_.measureRawAgainst(normalizing_->raw());
      measuresRaw_ = true;
    }
    if (mixedKeys_) {
      typedHoldsDoubledN_ = keys.find("nn") != std::string_view::npos;
      forEachNasalVariant(typedKeys_, [&](std::size_t at) { typedKeySites_.push_back(at - 1); });
      // Such a table's kana and the symbols hold no CR, nor do the keys the edits add: only the
      // typed keys can put one in a reading.
      readingsMayHoldCR_ =
          keys.find('\r') != std::string_view::npos || raw_.find('\r') != std::string_view::npos;
      rawIsScalarText_ = isScalarText(raw_);
      if (!rawIsScalarText_ && text::isNFC(raw_)) plainTyped_.emplace(raw_);
      std::size_t at = 0;
      for (const std::string_view character : text::Characters(raw_)) {
        if (character.size() == 1 && isASCIILetterByte(character[0]))
          typedLoneLetters_.push_back(at);
        at += character.size();
      }
    }
    // Every reading the candidates type is then text each of whose scalars is a character (in
    // NFC, for keys whose marks compose).
    scalarReadings_ = typing_.readsScalarText() || assemblesNFC_;
    // Where the keys stand alone, a candidate's variants follow from its typing.
    variantsFollow_ = assemblesNFC_ || (mixedKeys_ && !typing_.typesMixedKeys());
    if (variantsFollow_) {
      forEachNasalVariant(typedKeys_,
                          [&](std::size_t at) { typedSiteOffsets_.push_back(offsets_[at]); });
    }
  }
  EditEnumeration(const EditEnumeration&) = delete;
  EditEnumeration& operator=(const EditEnumeration&) = delete;

  // Tries every edit at each key position from the search start on, and hands out what it found.
  FoundEdits run() {
    for (std::size_t i = start_; i <= count_; ++i) tryEditsAt(i);
    return std::move(results_);
  }

 private:
  // Up to 55 candidates a position: grow the index once, not stepwise.
  static std::size_t expectedEdits(std::size_t count, std::int64_t from) {
    const std::size_t positions =
        count + 1 - std::min<std::size_t>(count, std::max<std::int64_t>(from, 0));
    return 56 * std::min<std::size_t>(positions, 256) + 8;
  }

  // Tries each edit at key position `i`, with what it costs there: a key inserted before it, and
  // (before the end) the key deleted, replaced, or swapped with the next one.
  void tryEditsAt(std::size_t i) {
    const std::optional<std::string_view> previous =
        i > 0 ? std::optional<std::string_view>(typedKeys_[i - 1]) : std::nullopt;
    const std::optional<std::string_view> current =
        i < count_ ? std::optional<std::string_view>(typedKeys_[i]) : std::nullopt;
    const std::optional<std::string_view> next =
        i + 1 < count_ ? std::optional<std::string_view>(typedKeys_[i + 1]) : std::nullopt;

    // A key left out: insert it.
    for (std::size_t letter = 0; letter < KeyEditSearch::alphabet.size(); ++letter) {
      const std::string_view key = KeyEditSearch::alphabet.substr(letter, 1);
      build(i, {key}, i);
      double cost = costs_.omission;
      if (KeyEditSearch::isNasalSpelling(key, static_cast<std::int64_t>(i), typedKeys_)) {
        cost = costs_.nasalSpelling;
      } else if (isVowel(key) || key == previous || key == current ||
                 (isN(key) && previous && isVowel(*previous) && current && !isVowel(*current) &&
                  *current != "y" && !isN(*current))) {
        cost = costs_.easyOmission;
      }
      tryCandidate(cost);
    }
    if (!current) return;

    // A key too many: delete it.
    build(i, {}, i + 1);
    const bool easy = current == previous || isVowel(*current) ||
                      (previous && *previous != *current && isNeighbor(*current, *previous)) ||
                      (next && *next != *current && isNeighbor(*current, *next));
    tryCandidate(easy ? costs_.easyInsertion : costs_.insertion);

    // The wrong key: replace it.
    for (std::size_t letter = 0; letter < KeyEditSearch::alphabet.size(); ++letter) {
      const std::string_view key = KeyEditSearch::alphabet.substr(letter, 1);
      if (key == *current) continue;
      build(i, {key}, i + 1);
      const bool near = isNeighbor(key, *current) || (isVowel(key) && isVowel(*current));
      tryCandidate(near ? costs_.neighborSubstitution : costs_.substitution);
    }

    // Two keys swapped.
    if (next && *next != *current) {
      build(i, {*next, *current}, i + 2);
      tryCandidate(costs_.transposition);
    }
  }

  // A candidate's keys: sets `joined_` to the keys before character `i`, `middle`, and the keys
  // from character `rest` on; the list form too when the keys are not all ASCII, unless their
  // readings are normalized a stretch at a time (their variants are found from the bytes).
  void build(std::size_t i, std::initializer_list<std::string_view> middle, std::size_t rest) {
    joined_.assign(keys_.substr(0, offsets_[i]));
    for (const std::string_view key : middle) joined_ += key;
    joined_ += keys_.substr(offsets_[rest]);
    joinedShares_ = {offsets_[i], keys_.size() - offsets_[rest]};
    if (scalarKeys_ || assemblesNFC_) return;
    if (mixedKeys_) return noteBuilt(i, middle, rest);
    candidate_.assign(typedKeys_.begin(), typedKeys_.begin() + static_cast<std::ptrdiff_t>(i));
    candidate_.insert(candidate_.end(), middle.begin(), middle.end());
    candidate_.insert(candidate_.end(), typedKeys_.begin() + static_cast<std::ptrdiff_t>(rest),
                      typedKeys_.end());
  }

  // For keys that do not all stand alone, what `build` made, from which the variants of a
  // candidate that may have them are found; out of line, so that the usual keys' build stays as
  // compact as it was.
  [[gnu::noinline]] void noteBuilt(std::size_t i, std::initializer_list<std::string_view> middle,
                                   std::size_t rest) {
    if (variantsFollow_) return;
    built_ = {i, rest, {}, middle.size()};
    std::copy(middle.begin(), middle.end(), built_.middle.begin());
  }

  // Tries `joined_` (and, for the list form, `candidate_`) with each of its nasal variants.
  void tryCandidate(double cost) {
    if (scalarKeys_) {
      findVariantSites();
      tryKeys(joined_, cost, joinedShares_);
      if (variantSites_.empty()) return;
      const std::size_t candidateLetterAt = letterAt_;
      // The variants of the typed keys' sites follow from the candidate's typing, which the next
      // typing replaces: all of them first.
      if (partsFromRaw_) deriveVariants(candidateLetterAt);
      tryVariants(cost);
      return;
    }
    tryKeys(joined_, cost, joinedShares_);
    if (mixedKeys_ && !mayHoldDoubledN()) return;
    if (variantsFollow_) return tryListVariants(cost);
    if (mixedKeys_) {
      // Rebuilding and scanning a candidate's list form, and typing each variant afresh, grows
      // with the keys: its variants are found from the typed keys' sites instead.
      return tryBuiltVariants(cost);
    }
    forEachNasalVariant(candidate_, [&](std::size_t at) {
      variant_.assign(candidate_.begin(), candidate_.end());
      variant_.insert(variant_.begin() + static_cast<std::ptrdiff_t>(at), "n");
      join(variant_, variantText_);
      tryKeys(variantText_, cost);
    });
  }

  // For keys that do not all stand alone (or whose marks compose), whether the candidate `build`
  // made last may hold a doubled "n", without which it has no nasal variant. A variant puts an
  // "n" by two others, keys of their own, which the bytes then hold: the typed keys' or those
  // about the edit.
  bool mayHoldDoubledN() const {
    if (typedHoldsDoubledN_) return true;
    const std::size_t from = joinedShares_.prefix - std::min<std::size_t>(joinedShares_.prefix, 1);
    const std::size_t to = std::min(joined_.size(), joined_.size() - joinedShares_.suffix + 1);
    return std::string_view(joined_).substr(from, to - from).find("nn") != std::string::npos;
  }

  // The nasal variants of the candidate `build` made last, for keys that do not all stand alone and
  // whose variants do not follow from its typing, in the order the list form gives them. A site
  // looks at the key before a doubled "n" and the one after it: away from the edit those are the
  // typed keys', whose sites are known, so only the keys about the edit are looked at. A variant's
  // keys are the candidate's with an "n" put in where a key starts, and they share with the typed
  // keys what the candidate does on each side of it.
  [[gnu::noinline]] void tryBuiltVariants(double cost) {
    const std::size_t i = built_.i;
    const std::size_t middleEnd = i + built_.middleCount;
    const std::size_t size = count_ - built_.rest + middleEnd;
    const auto keyAt = [&](std::size_t k) {
      return k < i           ? typedKeys_[k]
             : k < middleEnd ? built_.middle[k - i]
                             : typedKeys_[k - middleEnd + built_.rest];
    };
    const auto tryAt = [&](std::size_t byte) {
      withAddedN(joined_, byte, variantText_);
      tryKeys(variantText_, cost,
              {std::min(joinedShares_.prefix, byte),
               std::min(joinedShares_.suffix, joined_.size() - byte)});
    };
    // The typed keys' sites after the edit, where the candidate's typing mostly rejoined before:
    // their readings follow from it, which the next typing replaces, so all of them first.
    std::size_t firstAfter = 0;
    while (firstAfter < typedKeySites_.size() && typedKeySites_[firstAfter] < built_.rest + 1) {
      ++firstAfter;
    }
    if (siteReadings_.size() < typedKeySites_.size()) siteReadings_.resize(typedKeySites_.size());
    // A letter of its own that the candidate's reading holds where it is its NFC form, which most
    // of these variants keep, and where the bytes that tell so end; where the keys' signs make
    // any ASCII letter of a reading one of its own, the letter's end.
    const std::size_t letterAt = normalizing_->leftAsIs() ? letterAt_ : SIZE_MAX;
    const std::size_t rawLetterAt = normalizing_->rawLetterAt();
    const std::size_t letterEnd =
        rawLetterAt != SIZE_MAX ? rawLetterAt + 1
        : letterAt < rawReading_.size()
            ? loneLetterBytesEnd(rawReading_, letterAt, rawReading_.size())
            : 0;
    const std::size_t rawPrefix = normalizing_->rawPrefix();
    // Such a variant may be told from the candidate, up to where characters restart before its
    // site (see `readsFromCandidate`).
    const bool candidateReads = readsFromCandidate();
    const std::size_t candidatePrefix = partedPrefix_;
    for (std::size_t after = firstAfter; after < typedKeySites_.size(); ++after) {
      SiteReading& made = siteReadings_[after];
      made.typing = typing_.mixedVariantReading(
          joined_, joined_.size() - (keys_.size() - offsets_[typedKeySites_[after] + 1]), after + 1,
          rawReading_, letterEnd, rawPrefix, made.reading, made.known, &made.sharedWithCandidate);
      made.restart = kNoRestart;
      if (candidateReads && made.typing == CandidateTyping::VariantTyping::reading) {
        made.restart = restartFromCandidate(made.reading, made.known, made.sharedWithCandidate);
      }
    }
    // So do those of the sites before where its typing began, its keys there being the typed ones.
    std::size_t before = 0;
    while (before < typedKeySites_.size() && typedKeySites_[before] + 2 < i) ++before;
    for (std::size_t site = 0; site < before; ++site) {
      SiteReading& made = siteReadings_[site];
      made.typing = typing_.mixedPrefixVariantReading(joined_, offsets_[typedKeySites_[site] + 1],
                                                      site + 1, made.reading, made.known);
      made.restart = kNoRestart;
    }
    const auto tryReading = [&](std::size_t site, std::size_t byte) {
      assert(normalizing_);
      withAddedN(joined_, byte, variantText_);
      const SharedKeys shared{std::min(joinedShares_.prefix, byte),
                              std::min(joinedShares_.suffix, joined_.size() - byte)};
      letterAt_ = SIZE_MAX;
      SiteReading& made = siteReadings_[site];
      const std::string_view reading =
          normalizing_->normalizedView(made.reading, assembled_, known_, made.known);
      // The site is the typed keys' and away from the edit: see `tryVariants`.
      if (triedFromCandidate(variantText_, reading, cost, shared, made.restart, candidatePrefix)) {
        return;
      }
      tryParted(variantText_, reading, cost, shared, true);
    };
    std::size_t site = 0;
    for (; site < before; ++site) {
      const std::size_t byte = offsets_[typedKeySites_[site] + 1];
      if (siteReadings_[site].typing == CandidateTyping::VariantTyping::reading) {
        tryReading(site, byte);
      } else {
        tryAt(byte);
      }
    }
    for (std::size_t b = i < 2 ? 0 : i - 2; b <= middleEnd && b + 2 < size; ++b) {
      if (isN(keyAt(b)) && isN(keyAt(b + 1)) && KeyEditSearch::isVowel(keyAt(b + 2)) &&
          (b == 0 || !isN(keyAt(b - 1)))) {
        std::size_t byte = offsets_[std::min(b + 1, i)];
        for (std::size_t k = i; k < std::min(b + 1, middleEnd); ++k) byte += keyAt(k).size();
        if (b + 1 > middleEnd)
          byte += offsets_[b + 1 - middleEnd + built_.rest] - offsets_[built_.rest];
        tryAt(byte);
      }
    }
    for (site = firstAfter; site < typedKeySites_.size(); ++site) {
      const std::size_t byte = joined_.size() - (keys_.size() - offsets_[typedKeySites_[site] + 1]);
      // A variant that is no reading needs no keys.
      if (siteReadings_[site].typing == CandidateTyping::VariantTyping::noReading) continue;
      if (siteReadings_[site].typing == CandidateTyping::VariantTyping::unknown) {
        tryAt(byte);
        continue;
      }
      tryReading(site, byte);
    }
  }

  // The list form's variants of the candidate just typed, as `tryCandidate` tries them, for keys
  // whose readings are normalized a stretch at a time: those that follow from its typing first.
  [[gnu::noinline]] void tryListVariants(double cost) {
    // A letter of its own that the candidate's reading holds where it is its NFC form, or that
    // form but for bytes made so in place, which a variant that shares the bytes about it holds
    // too.
    const std::size_t letterAt =
        normalizing_->leftAsIs() || normalizing_->patch().at != SIZE_MAX ? letterAt_ : SIZE_MAX;
    findKeyVariants(typing_, joined_, joinedShares_, keys_.size(), typedSiteOffsets_, assemblesNFC_,
                    keyVariants_, keyVariantCount_);
    const bool candidateReads = readsFromCandidate();
    if (candidateReads && listRestarts_.size() < keyVariantCount_) {
      listRestarts_.resize(keyVariantCount_);
    }
    for (std::size_t index = 0; index < keyVariantCount_; ++index) {
      KeyVariant& variant = keyVariants_[index];
      if (variant.typing == CandidateTyping::VariantTyping::reading &&
          keepsCandidateLetter(variant.reading, letterAt, variant.sharedWithCandidate)) {
        variant.typing = CandidateTyping::VariantTyping::noReading;
      }
      // Where a variant away from the edit is told from the candidate: found before any variant
      // is typed, which replaces the candidate's reading.
      if (!candidateReads) continue;
      std::size_t& restart = listRestarts_[index];
      restart = kNoRestart;
      if (variant.awayFromEdit && variant.typing == CandidateTyping::VariantTyping::reading) {
        restart = restartFromCandidate(
            variant.reading, variant.known,
            std::max(variant.sharedWithCandidate, std::min(partedPrefix_, variant.known.prefix)));
      }
    }
    const std::size_t candidatePrefix = partedPrefix_;
    for (std::size_t index = 0; index < keyVariantCount_; ++index) {
      KeyVariant& variant = keyVariants_[index];
      // A variant that is no reading needs no keys.
      if (variant.typing == CandidateTyping::VariantTyping::noReading) continue;
      withAddedN(joined_, variant.at, variantText_);
      if (variant.typing == CandidateTyping::VariantTyping::reading) {
        const std::string_view reading =
            normalizing_->normalizedView(variant.reading, assembled_, known_, variant.known);
        assert(mixedKeys_ || isScalarText(reading));
        if (candidateReads && triedFromCandidate(variantText_, reading, cost, {},
                                                 listRestarts_[index], candidatePrefix)) {
          continue;
        }
        tryParted(variantText_, reading, cost, {}, variant.awayFromEdit);
      } else {
        tryKeys(variantText_, cost);
      }
    }
  }

  static constexpr std::size_t kNoRestart = SIZE_MAX;

  // The last place where characters restart in both `variant` and `candidate` among the bytes
  // both start with, of which they are known to share `shared`; kNoRestart for none but the start.
  static std::size_t restartBefore(std::string_view variant, std::string_view candidate,
                                   std::size_t shared) {
    assert(shared <= std::min(variant.size(), candidate.size()) &&
           variant.substr(0, shared) == candidate.substr(0, shared));
    std::size_t at = shared + commonPrefix(slice(variant, shared, variant.size() - shared),
                                           slice(candidate, shared, candidate.size() - shared));
    for (; at > 0; --at) {
      // No character restarts within a scalar.
      if (at < variant.size() && isContinuationByte(variant[at])) continue;
      if (restartsAt(variant, at) && restartsAt(candidate, at)) return at;
    }
    return kNoRestart;
  }

  // Whether the variants of the candidate just tried after the edit may be told from it (see
  // `variantReadsFrom`): it held no letter of its own, and its raw reading, like theirs where
  // they are left as they are, is its own NFC form, the typed reading's being its own too.
  bool readsFromCandidate() const {
    return holdsNoLoneLetter_ && plainTyped_ &&
           (normalizing_->readingsStayNFC() ||
            (normalizing_->rawIsNFC() && normalizing_->leftAsIs()));
  }

  // For such a variant, whose raw reading `variant` shares `known` with the typed one and its
  // first `shared` bytes with the candidate's: where it is told from the candidate, kNoRestart
  // for where it is not. That pays where the typed reading holds scalars that are no characters
  // of their own between the candidate's change and where the variant rejoins it, which the
  // variant's change then spans.
  std::size_t restartFromCandidate(std::string_view variant, SharedReading known,
                                   std::size_t shared) const {
    std::size_t rejoined = raw_.size() - std::min(known.suffix, raw_.size());
    while (rejoined > partedChange_ && rejoined < raw_.size() &&
           isContinuationByte(raw_[rejoined])) {
      --rejoined;
    }
    if (rejoined < partedChange_ || plainTyped_->plainAround(partedChange_, rejoined, 0)) {
      return kNoRestart;
    }
    return restartBefore(variant, rawReading_, shared);
  }

  // `tryParted` of such a variant, told from the candidate, whose reading started with its first
  // `candidatePrefix` bytes alike with the raw reading: where `restart` is known and the variant's
  // reading was left as it is, its own NFC form as the candidate's was. False where it was not
  // tried so.
  bool triedFromCandidate(std::string_view keysTried, std::string_view reading, double cost,
                          SharedKeys shared, std::size_t restart, std::size_t candidatePrefix) {
    if (restart == kNoRestart || !normalizing_->leftAsIs()) return false;
    // Before `restart` the variant is the candidate.
    known_.prefix = std::max(known_.prefix, std::min(candidatePrefix, restart));
    tryParted(keysTried, reading, cost, shared, true, restart);
    return true;
  }

  // For `tryParted` of a variant after the edit, its own NFC form, whose characters are the
  // candidate just tried before byte `restart`, where they restart in both: whether it holds no
  // ASCII letter of its own, with `parting` set to where it parts from the raw reading. The
  // candidate held none, so the variant holds one only from there on, where its characters are
  // the raw reading's, moved, from the first place where they restart in both after its change.
  [[gnu::noinline]] bool variantReadsFrom(std::string_view reading, std::size_t restart,
                                          Parting& parting) const {
    parting = partingBetween(reading, raw_, known_.prefix, known_.suffix);
    const std::size_t shift = raw_.size() - reading.size();
    std::size_t to = std::max(reading.size() - parting.change.suffixBytes, restart);
    while (to < reading.size() && !(restartsAt(reading, to) && restartsAt(raw_, to + shift))) ++to;
    const bool loneLetter = std::lower_bound(typedLoneLetters_.begin(), typedLoneLetters_.end(),
                                             to + shift) != typedLoneLetters_.end() ||
                            loneLetterWithin(reading, {restart, to}) != SIZE_MAX;
    assert(loneLetter ==
           (letterIn(reading, parting).has_value() &&
            loneLetterAbout(reading, characterChangeBetween(reading, raw_, parting.change),
                            false) != SIZE_MAX));
    return !loneLetter;
  }

  // Whether the raw reading `variant`, which starts with `shared` bytes alike with the candidate
  // just typed, holds in its NFC form the ASCII letter of its own at byte `letterAt` (SIZE_MAX for
  // none) that the candidate holds in its reading, its NFC form: both raw readings start with the
  // same bytes as far as `loneLetterBytesEnd` tells. The candidate's reading is its raw one, or
  // that but for bytes made NFC in place.
  bool keepsCandidateLetter(std::string_view variant, std::size_t letterAt,
                            std::size_t shared) const {
    const std::string_view candidate = rawReading_;
    if (letterAt >= candidate.size()) return false;
    const std::size_t end = loneLetterBytesEnd(candidate, letterAt, candidate.size());
    if (end == 0 || variant.size() < end) return false;
    const auto alike = [&](std::size_t from, std::size_t to) {
      return from >= to || commonPrefix(slice(variant, from, to - from),
                                        slice(candidate, from, to - from)) == to - from;
    };
    std::size_t from = std::min(shared, end);
    const NormalizedReadings::Patch& patch = normalizing_->patch();
    if (patch.at < end) {
      // Bytes made NFC about the letter may have told otherwise of it in the raw form.
      const std::size_t patchEnd = patch.at + patch.raw.size();
      if (patchEnd > letterAt) return false;
      // Before the letter the candidate's raw reading held the typed raw bytes made NFC.
      if (from < patchEnd) {
        if (!alike(from, patch.at)) return false;
        const std::size_t start = std::max(from, patch.at);
        if (commonPrefix(slice(variant, start, patchEnd - start),
                         patch.raw.substr(start - patch.at)) != patchEnd - start) {
          return false;
        }
        from = patchEnd;
      }
    }
    return alike(from, end);
  }

  // Sets `variantSites_` to where the ASCII candidate `joined_` has its nasal variants.
  void findVariantSites() {
    // A variant's "n" goes after the first "n" of a doubled one before a vowel. Away from the
    // edit the candidate's keys are the typed ones, whose variants are known (variant base
    // `k + 1` for the typed keys' site `k`); only the bytes around the edit are looked at.
    variantSites_.clear();
    const std::size_t editStart = joinedShares_.prefix;
    const std::size_t editEnd = joined_.size() - joinedShares_.suffix;
    const std::size_t shift = joined_.size() - keys_.size();
    std::size_t site = 0;
    for (; site < typedNasalSites_.size() && typedNasalSites_[site] + 2 < editStart; ++site) {
      variantSites_.push_back({typedNasalSites_[site], site + 1});
    }
    const std::span<const char> bytes(joined_.data(), joined_.size());
    for (std::size_t b = editStart < 2 ? 0 : editStart - 2; b <= editEnd && b + 2 < bytes.size();
         ++b) {
      if (bytes[b] == 'n' && bytes[b + 1] == 'n' &&
          KeyEditSearch::vowels.find(bytes[b + 2]) != std::string_view::npos &&
          (b == 0 || bytes[b - 1] != 'n')) {
        variantSites_.push_back({b, 0});
      }
    }
    for (; site < typedNasalSites_.size(); ++site) {
      // Sites whose bytes all lie after the edit, where the keys are the typed ones moved by
      // `shift`.
      if (typedNasalSites_[site] >= keys_.size() - joinedShares_.suffix + 1) {
        variantSites_.push_back({typedNasalSites_[site] + shift, site + 1});
      }
    }
  }

  // Sets `into` to `joined_` with an "n" after its key `b`.
  void makeVariant(std::size_t b, std::string& into) const {
    into.assign(joined_, 0, b + 1);
    into += 'n';
    into.append(joined_, b + 1);
  }

  // Sets `derived_` to what the typing of `joined_`, just done, tells of each variant at a typed
  // keys' site: its reading, or that it is no reading (`letterAt` as the candidate left it).
  void deriveVariants(std::size_t letterAt) {
    if (derived_.size() < variantSites_.size()) derived_.resize(variantSites_.size());
    for (std::size_t index = 0; index < variantSites_.size(); ++index) {
      Derived& made = derived_[index];
      made.found = false;
      made.skipped = false;
      if (variantSites_[index].base == 0) continue;
      const auto found =
          typing_.typesMixedKeys()
              ? mixedSiteVariantReading(variantSites_[index].at, variantSites_[index].base,
                                        made.reading, made.known)
              : typing_.variantReading(joined_, variantSites_[index].at + 1,
                                       variantSites_[index].base, letterAt, made.reading,
                                       &made.known);
      // A variant that is no reading needs no keys.
      made.skipped = found == CandidateTyping::VariantTyping::noReading;
      made.found = found == CandidateTyping::VariantTyping::reading;
      if (made.found) makeVariant(variantSites_[index].at, made.keys);
    }
  }

  // `deriveVariants` of a typed keys' site for ASCII keys that do not all stand alone (a CR before
  // an LF): such a typing rejoins only where characters restart, and its variants follow from it
  // as those of keys outside ASCII do, before the edit or after it.
  [[gnu::noinline]] CandidateTyping::VariantTyping mixedSiteVariantReading(
      std::size_t at, std::size_t base, std::string& reading, SharedReading& known) const {
    if (at < joinedShares_.prefix) {
      return typing_.mixedPrefixVariantReading(joined_, at + 1, base, reading, known);
    }
    return typing_.mixedVariantReading(joined_, at + 1, base, {}, 0, known_.prefix, reading, known);
  }

  // Tries each variant of `joined_` at `cost`: from its derived reading when it has one, by typing
  // its keys otherwise.
  void tryVariants(double cost) {
    for (std::size_t index = 0; index < variantSites_.size(); ++index) {
      if (partsFromRaw_ && derived_[index].skipped) continue;
      const std::size_t b = variantSites_[index].at;
      const SharedKeys shared{std::min(joinedShares_.prefix, b + 1),
                              std::min(joinedShares_.suffix, joined_.size() - (b + 1))};
      if (partsFromRaw_ && derived_[index].found) {
        known_ = derived_[index].known;
        // The typed keys' site reads "ん" and a vowel where the variant reads "ん" and a kana of
        // the na row, away from the edit: no fold makes the one the other, so the variant never
        // sounds like the typed keys.
        tryParted(derived_[index].keys, derived_[index].reading, cost, shared, true);
      } else {
        makeVariant(b, variantText_);
        tryKeys(variantText_, cost, shared);
      }
    }
  }

  // A candidate's typing: types `keysTried`, which share `shared` with the typed keys, and tries
  // its reading at `cost`.
  void tryKeys(const std::string& keysTried, double cost, SharedKeys shared = {}) {
    letterAt_ = SIZE_MAX;
    if (assemblesNFC_ || mixedKeys_) return tryNormalizedKeys(keysTried, cost, shared);
    if (partsFromRaw_) {
      typing_.rawReading(keysTried, rawReading_, shared, &known_);
      return tryParted(keysTried, rawReading_, cost, shared, false);
    }
    typing_.rawReading(keysTried, rawReading_, shared);
    if (!isReading(rawReading_)) return;
    if (!readingsAreNormalized_) rawReading_ = normalized(std::move(rawReading_), &stretch_);
    const std::string_view reading = rawReading_;
    if (typed_ && reading == *typed_) return;
    // The fold maps each scalar it changes to one of the same UTF-8 length, so only readings of
    // the typed reading's byte length can sound alike.
    if (typedPronunciation_ && cost > costs_.samePronunciation &&
        reading.size() == typed_->size() &&
        soundsLike(reading, *typed_, *typedPronunciation_, typedIsSimple_)) {
      cost = costs_.samePronunciation;
    }
    keep(keysTried, reading, cost);
  }

  // `tryKeys` for keys whose readings are normalized a stretch at a time; out of line, so that the
  // usual keys' checks stay as compact as they were.
  [[gnu::noinline]] void tryNormalizedKeys(const std::string& keysTried, double cost,
                                           SharedKeys shared) {
    if (!measuresRaw_) {
      typing_.rawReading(keysTried, rawReading_, shared);
      const std::string_view reading =
          normalizing_->normalizedView(rawReading_, assembled_, known_);
      return tryParted(keysTried, reading, cost, shared, false);
    }
    typing_.rawReading(keysTried, rawReading_, shared, &rawKnown_);
    const std::string_view reading =
        normalizing_->normalizedView(rawReading_, assembled_, known_, rawKnown_);
    assert(mixedKeys_ || isScalarText(reading));
    tryParted(keysTried, reading, cost, shared, false);
  }

  // True when a reading that starts with the raw reading's first `prefix` bytes and ends with its
  // last `suffix` keeps one of its letters.
  bool keepsTypedLetter(std::size_t prefix, std::size_t suffix) const {
    return firstLetter_ < prefix || lettersEnd_ > raw_.size() - suffix;
  }
  // Where the reading holds an ASCII letter, from the bytes it changed and where it parts: none
  // when it holds none, and its size when one is outside the changed bytes.
  std::optional<std::size_t> letterIn(std::string_view reading, const Parting& parting) const {
    if (keepsTypedLetter(parting.prefix, parting.suffix)) return reading.size();
    return letterBetween(reading, parting.prefix, parting.suffix);
  }

  // For keys that do not all stand alone: sets `around_` to where the characters of the reading,
  // which parts from the raw reading at `parting`, may differ from its, and tells whether the
  // change is of scalar text among plain scalars of the raw reading, so a change of characters of
  // their own.
  [[gnu::noinline]] bool partMixed(std::string_view reading, const Parting& parting) {
    const std::size_t start = parting.change.prefixBytes;
    const std::size_t stop = reading.size() - parting.change.suffixBytes;
    const std::string_view changed = slice(reading, start, stop - start);
    // The reading was normalized last, which tells whether its bytes between those it shares with
    // the raw reading are simple.
    const bool knownSimple = normalizing_->changedSimply() && start >= known_.prefix &&
                             stop <= reading.size() - known_.suffix;
    // Or known not to be, holding a scalar that is not simple.
    const std::size_t odd = normalizing_->oddScalarAt();
    const bool knownOdd = odd >= start && odd < stop;
    changeHoldsOdd_ = knownOdd;
    const bool plain =
        !knownOdd &&
        (rawIsScalarText_ ||
         (plainTyped_ &&
          plainTyped_->plainAround(start, raw_.size() - parting.change.suffixBytes, 1))) &&
        (!readingsMayHoldCR_ || changed.find('\r') == std::string_view::npos) &&
        (knownSimple || (normalizing_->readingsStayNFC() ? !normalizing_->holdsOddScalar(changed)
                                                         : isSimpleStretch(changed)));
    around_ = plain ? CharacterChange{start, stop}
                    : characterChangeBetween(reading, raw_, parting.change);
    return plain;
  }

  // A reading ending with an ASCII letter that is a character of its own, for keys that do not
  // all stand alone, which may put a prepended mark before it.
  [[gnu::noinline]] static bool endsInLoneLetter(std::string_view reading) {
    return restartsAt(reading, reading.size() - 1) ||
           text::lastCharacterStart(reading, reading.size()) + 1 == reading.size();
  }

  // `isReading` for keys that do not all stand alone, of a reading whose characters differ from
  // the raw reading's only within `around`: those outside are the raw reading's, whose letters
  // that are characters of their own are known. Where it is none, `letterAt_` tells where it holds
  // such a letter.
  // `plain` tells that the scalars within are simple and no CR, so each is a character.
  bool readsAbout(std::string_view reading, const CharacterChange& around, bool plain) {
    letterAt_ = loneLetterAbout(reading, around, plain);
    return letterAt_ == SIZE_MAX;
  }
  [[gnu::noinline]] std::size_t loneLetterAbout(std::string_view reading,
                                                const CharacterChange& around, bool plain) const {
    const std::size_t shift = raw_.size() - reading.size();
    if (!typedLoneLetters_.empty() && typedLoneLetters_.front() < around.from) {
      return typedLoneLetters_.front();
    }
    if (const auto after =
            std::lower_bound(typedLoneLetters_.begin(), typedLoneLetters_.end(), around.to + shift);
        after != typedLoneLetters_.end()) {
      return *after - shift;
    }
    if (plain) {
      // Every letter within starts a character, which only the scalar after the last may join.
      for (std::size_t at = nextLetter(reading, around.from, around.to); at < around.to;
           at = nextLetter(reading, at + 1, around.to)) {
        if (endsCharacterAfter(reading, at) || text::characterLength(reading, at) == 1) return at;
      }
      return SIZE_MAX;
    }
    return loneLetterWithin(reading, around);
  }

  // True when the ASCII letter at byte `at` of `text` is a character of its own, as the scalars
  // about it tell; out of line, as most readings hold no such letter.
  [[gnu::noinline]] static bool isLoneLetter(std::string_view text, std::size_t at) {
    return restartsAt(text, at) && endsCharacterAfter(text, at);
  }

  // True when a character that starts with the ASCII letter at byte `at` of `text` ends with it:
  // the text ends there, or a simple scalar follows, which starts a character after a letter.
  static bool endsCharacterAfter(std::string_view text, std::size_t at) {
    return at + 1 == text.size() || simpleScalarAt(text, at + 1);
  }

  // Where the first ASCII letter of `text` from byte `from` stands, before `to`; `to` for none.
  static std::size_t nextLetter(std::string_view text, std::size_t from, std::size_t to) {
    // Kana are bytes from 0x80 up: eight such bytes at a time hold no letter.
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    std::size_t at = from;
    for (std::uint64_t word = 0; at + sizeof word <= to; at += sizeof word) {
      std::memcpy(&word, text.data() + at, sizeof word);
      if ((word & kHighBits) != kHighBits) break;
    }
    while (at < to && !isASCIILetterByte(text[at])) ++at;
    return at;
  }

  // Where a character within `around` of such a reading, whose start is one, is an ASCII letter
  // alone; SIZE_MAX for nowhere. Only the letters are looked at: each is found to start a character
  // or not by stepping through the characters from the last place before it where they restart
  // whatever stands before, which the characters found from `around.from` pass through as well.
  static std::size_t loneLetterWithin(std::string_view reading, const CharacterChange& around) {
    // A character start at or before every letter still to be looked at.
    std::size_t boundary = around.from;
    for (std::size_t at = nextLetter(reading, around.from, around.to); at < around.to;
         at = nextLetter(reading, at + 1, around.to)) {
      if (at < boundary) continue;
      std::size_t start = at;
      while (start > boundary && !restartsAt(reading, start)) --start;
      while (start < at) start += text::characterLength(reading, start);
      if (start > at) {
        // The letter is within a character, which ends at `start`.
        boundary = start;
        continue;
      }
      if (endsCharacterAfter(reading, at)) return at;
      const std::size_t length = text::characterLength(reading, at);
      if (length == 1) return at;
      boundary = at + length;
    }
    return SIZE_MAX;
  }

  // The checks on a candidate's reading, which `known_` says what it shares with the raw reading
  // of: drops it when it is no reading or the typed reading itself, lowers its cost when it sounds
  // like the typed reading, and keeps it. `soundsApart` tells, when true, that the reading is
  // known not to sound like the typed one; `restart`, when given, that it is a variant after the
  // edit told from its candidate (see `variantReadsFrom`).
  [[gnu::noinline]] void tryParted(std::string_view keysTried, std::string_view reading,
                                   double cost, SharedKeys shared, bool soundsApart,
                                   std::size_t restart = kNoRestart) {
    letterAt_ = SIZE_MAX;
    holdsNoLoneLetter_ = false;
    // A letter at the end is a character of its own, unless keys that do not stand alone put a
    // prepended mark before it.
    if (reading.empty() ||
        (isASCIILetterByte(reading.back()) && (!mixedKeys_ || endsInLoneLetter(reading)))) {
      return;
    }
    Parting parting;
    bool plainChange = false;
    if (restart != kNoRestart) {
      if (!variantReadsFrom(reading, restart, parting)) return;
      changeHoldsOdd_ = false;
    } else {
      // Where every scalar is a character, a letter is one of its own. When the typed reading
      // holds none, any letter lies among the bytes the typing may have changed, and is the first
      // letter of the changed stretch: most readings that hold one are dropped before they are
      // parted.
      const bool lettersSought = scalarReadings_ && firstLetter_ == raw_.size();
      if (lettersSought) {
        if (const std::optional<std::size_t> letter =
                letterBetween(reading, known_.prefix, known_.suffix)) {
          letterAt_ = *letter;
          return;
        }
      } else if (scalarReadings_ && keepsTypedLetter(known_.prefix, known_.suffix)) {
        // It keeps a letter of the typed reading.
        letterAt_ = reading.size();
        return;
      }
      parting = partingBetween(reading, raw_, known_.prefix, known_.suffix);
      partedPrefix_ = parting.prefix;
      partedChange_ = parting.change.prefixBytes;
      std::optional<std::size_t> changedLetter;
      if (mixedKeys_) {
        // A letter among the changed bytes that the scalars about it tell is a character of its
        // own makes most readings that hold one none, before the characters about their change
        // are found.
        changedLetter = letterBetween(reading, parting.prefix, parting.suffix);
        if (changedLetter && isLoneLetter(reading, *changedLetter)) {
          letterAt_ = *changedLetter;
          return;
        }
      }
      plainChange = mixedKeys_ && partMixed(reading, parting);
      // A plain change without a letter leaves the characters about it simple scalars, none a
      // letter, and the rest the raw reading's: so it holds a letter of its own only where the raw
      // reading does.
      const bool leavesNoLoneLetter = plainChange && !changedLetter && typedLoneLetters_.empty();
      if (!lettersSought && !leavesNoLoneLetter) {
        if (const std::optional<std::size_t> letter =
                !mixedKeys_ || keepsTypedLetter(parting.prefix, parting.suffix)
                    ? letterIn(reading, parting)
                    : changedLetter;
            letter && (scalarReadings_ || !(mixedKeys_ ? readsAbout(reading, around_, plainChange)
                                                       : isReading(reading)))) {
          if (scalarReadings_) letterAt_ = *letter;
          return;
        }
      }
    }
    holdsNoLoneLetter_ = true;
    if (typed_ && parting.prefix == raw_.size() && reading.size() == raw_.size()) return;
    if (!soundsApart && typedPronunciation_ && cost > costs_.samePronunciation &&
        reading.size() == typed_->size() &&
        (typedSound_ && !plainChange
             ? typedSound_->matches(reading, parting.change, around_)
             : soundsLike(reading, *typedPronunciation_, typedIsSimple_ || plainChange,
                          parting.change, scalarReadings_ || plainChange))) {
      cost = costs_.samePronunciation;
    }
    plainChange_ = plainChange;
    keep(keysTried, reading, parting, cost, shared,
         mixedKeys_ && restart == kNoRestart ? &around_ : nullptr);
  }

  // Storing a candidate: keeps `keysTried` at `cost` for `reading`, which parts from the raw
  // reading at `parting`, unless an edit kept for it costs no more. `around`, when given, is where
  // the characters of the two may differ.
  void keep(std::string_view keysTried, std::string_view reading, const Parting& parting,
            double cost, SharedKeys shared, const CharacterChange* around) {
    const std::size_t found = byReading_.findOrAddHashed(
        FoundEdits::hashOf(reading, parting), results_.size(),
        [&](std::size_t index) { return results_.hasReading(index, reading, parting); });
    if (found == results_.size()) {
      double gain = 0.0;
      if (gains_ && around && changeHoldsOdd_) {
        gain = gains_->gainOfOtherText(reading, parting.change, kRankingWindow, *plausibility_,
                                       *around);
      } else if (gains_) {
        gain = gains_->gainOf(reading, parting.change, kRankingWindow, *plausibility_,
                              scalarReadings_ || plainChange_, around);
      }
      results_.add(keysTried, reading, parting, cost, gain, shared);
    } else if (results_.cost(found) > cost) {
      results_.replace(found, keysTried, cost, shared);
    }
  }
  // The same for a reading whose parting is not known.
  void keep(std::string_view keysTried, std::string_view reading, double cost) {
    const auto hasReading = [&](std::size_t index, std::string_view text) {
      return results_.hasReading(index, text);
    };
    const std::size_t found = byReading_.findOrAdd(reading, results_.size(), hasReading);
    if (found == results_.size()) {
      results_.add(keysTried, reading, cost,
                   gains_ ? gains_->gainOf(reading, kRankingWindow, *plausibility_) : 0.0);
    } else if (results_.cost(found) > cost) {
      results_.replace(found, keysTried, cost);
    }
  }

  std::string_view keys_;
  const Costs& costs_;
  const Plausibility* plausibility_;
  const std::vector<std::string_view> typedKeys_;
  const std::vector<std::size_t> offsets_;
  const std::size_t count_;
  CandidateTyping typing_;
  // With ASCII keys, or keys of one scalar each whose readings are scalar text, a candidate's keys
  // are found from its bytes (none of a longer key's is below 0x80), so it is built and scanned as
  // a text; otherwise as a list of characters, joined only to be typed.
  const bool scalarKeys_;
  const std::optional<std::string> typed_;
  const std::optional<std::string> typedPronunciation_;
  // Such keys typed through the standard table give readings in NFC already: its kana and its
  // symbols are, letters left over are ASCII, and any other key stays one scalar that NFC leaves
  // alone. The typed reading is then the raw one.
  const bool readingsAreNormalized_;
  // Otherwise, keys through the standard table whose readings' NFC forms are such text (letters
  // with marks that compose) give readings that are normalized a stretch at a time, from
  // the typed keys' raw reading, whose NFC form is then the raw one.
  const bool assemblesNFC_;
  // Otherwise, keys through the standard table that do not all stand alone, or whose marks do not
  // compose into simple scalars, give readings normalized a stretch at a time all the same, though
  // not scalar text: each is measured from the last place before its change where characters
  // restart.
  const bool mixedKeys_;
  const std::unique_ptr<NormalizedReadings> normalizing_;
  // The byte offsets in the typed keys where their nasal variants put an "n".
  std::vector<std::size_t> typedSiteOffsets_;
  std::string assembled_;
  std::vector<KeyVariant> keyVariants_;
  std::size_t keyVariantCount_ = 0;
  const std::size_t expected_;
  FoundEdits results_;
  std::string_view raw_;
  // Every candidate reading is then compared with the raw reading once, at both ends, and what
  // follows works from where the two part: the bytes between, a few where most keys are typed.
  const bool partsFromRaw_;
  const std::size_t firstLetter_;
  const std::size_t lettersEnd_;
  const std::optional<TypedText> gains_;
  // Readings are in NFC here, so byte equality is canonical equivalence.
  ReadingIndex byReading_;
  std::string rawReading_;
  NormalizedStretch stretch_;
  const bool typedIsSimple_;
  // For such keys: where the raw reading holds an ASCII letter that is a character of its own.
  std::vector<std::size_t> typedLoneLetters_;
  // For such keys whose typed reading is not simple text, its fold about each change.
  const std::optional<TypedPronunciation> typedSound_;
  const std::size_t start_;
  bool scalarReadings_ = false;
  bool variantsFollow_ = false;
  std::string joined_;
  // The keys `joined_` is known to share with the typed ones at each end.
  SharedKeys joinedShares_;
  std::string variantText_;
  // Where the typed keys have a doubled "n" before a vowel that a variant may add an "n" to.
  std::vector<std::size_t> typedNasalSites_;
  // A candidate's variants: where each adds its "n" (after `at`), and the variant base of the
  // typed keys' site it is (0 for one of the candidate's own); and the readings that follow from
  // the candidate's typing.
  struct VariantSite {
    std::size_t at = 0;
    std::size_t base = 0;
  };
  std::vector<VariantSite> variantSites_;
  struct Derived {
    bool found = false;
    bool skipped = false;
    std::string keys;
    std::string reading;
    SharedReading known;
  };
  std::vector<Derived> derived_;
  std::vector<std::string_view> candidate_;
  // What `build` made the candidate of: the typed keys before `i`, `middle` and the typed keys
  // from `rest` on.
  struct Built {
    std::size_t i = 0;
    std::size_t rest = 0;
    std::array<std::string_view, 2> middle;
    std::size_t middleCount = 0;
  };
  Built built_;
  std::vector<std::string_view> variant_;
  // What the typing of the reading last tried tells of what it shares with the raw reading.
  SharedReading known_;
  // For keys whose readings are normalized a stretch at a time: what it tells of what the raw
  // reading last typed shares with the typed keys' raw reading.
  SharedReading rawKnown_;
  bool measuresRaw_ = false;
  // For keys that do not all stand alone: where the characters of the reading last parted may
  // differ from the raw reading's.
  CharacterChange around_;
  // Whether that change is of scalar text among plain scalars of the raw reading, and whether it
  // is known to hold a scalar that is not simple.
  bool plainChange_ = false;
  bool changeHoldsOdd_ = false;
  std::optional<PlainScalars> plainTyped_;
  bool rawIsScalarText_ = false;
  bool typedHoldsDoubledN_ = false;
  // For such keys: the typed keys' nasal variant sites, each the index of the first key of its
  // doubled "n".
  std::vector<std::size_t> typedKeySites_;
  // For each of those sites away from a candidate's edit: the raw reading of its variant, when it
  // follows from the candidate's typing.
  struct SiteReading {
    CandidateTyping::VariantTyping typing = CandidateTyping::VariantTyping::unknown;
    std::string reading;
    // What the reading is known to share with the typed keys' raw reading.
    SharedReading known;
    // Bytes it starts with alike with the candidate's reading; and, where that held no letter of
    // its own, the last place before them where characters restart in both (kNoRestart where
    // that is not known).
    std::size_t sharedWithCandidate = 0;
    std::size_t restart = kNoRestart;
  };
  std::vector<SiteReading> siteReadings_;
  // For each of `keyVariants_`, where it is told from its candidate (kNoRestart for not).
  std::vector<std::size_t> listRestarts_;
  bool readingsMayHoldCR_ = true;
  static_assert(KeyEditSearch::alphabet.find('\r') == std::string_view::npos);
  // Where the reading last tried, when it is no reading for holding an ASCII letter of its own,
  // holds one (SIZE_MAX when unknown or when it is a reading).
  std::size_t letterAt_ = SIZE_MAX;
  // Whether the reading `tryParted` checked last holds no ASCII letter that is a character of its
  // own, and the bytes it starts with alike with the raw reading, all and up to its change.
  bool holdsNoLoneLetter_ = false;
  std::size_t partedPrefix_ = 0;
  std::size_t partedChange_ = 0;
};

}  // namespace

FoundEdits enumerateEdits(std::string_view keys, std::int64_t from, const Costs& costs,
                          const std::shared_ptr<const RomajiTable>& table, bool reusesPrefixes,
                          std::string_view raw, const Plausibility* plausibility) {
  return EditEnumeration(keys, from, costs, table, reusesPrefixes, raw, plausibility).run();
}

}  // namespace yorune::KeyEditSearch::detail
