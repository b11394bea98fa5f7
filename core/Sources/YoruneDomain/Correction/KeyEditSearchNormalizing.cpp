#include "YoruneDomain/Correction/KeyEditSearchNormalizing.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <utility>

#include "YoruneDomain/Correction/KeyEditSearchParting.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune::KeyEditSearch::detail {
namespace {

// True when a scalar that is simple starts at byte `at` of `text`, or `at` is its end: NFC
// combines nothing across such a place, so the text is normalized a side at a time.
[[gnu::always_inline]] inline bool cutsNormalization(std::string_view text, std::size_t at) {
  if (at == text.size() || static_cast<unsigned char>(text[at]) < 0x80) return true;
  if (isContinuationByte(text[at])) return false;
  // Kana, most of a reading, without a call.
  if (const char32_t scalar = threeByteScalar(text, at)) return isSimpleThreeByteScalar(scalar);
  return text::isSimpleScalar(text::decodeScalar(text, at));
}

// True when some simple scalar's UTF-8 starts with the byte `lead`, as kana start with that of
// U+3099: such a byte does not tell a scalar that is not simple.
bool startsSimpleScalars(char lead) {
  static const std::array<bool, 256> kStarts = [] {
    std::array<bool, 256> starts{};
    // Simple scalars lie below U+10000, in one, two or three bytes.
    for (char32_t scalar = 0; scalar < 0x10000; ++scalar) {
      if (!text::isSimpleScalar(scalar)) continue;
      const char32_t lead = scalar < 0x80    ? scalar
                            : scalar < 0x800 ? 0xC0 | (scalar >> 6)
                                             : 0xE0 | (scalar >> 12);
      starts[lead] = true;
    }
    return starts;
  }();
  return kStarts[static_cast<unsigned char>(lead)];
}

// True when the key at the end of `keys` before byte `at` ends there: the keys end, or another
// starts with an ASCII byte or a simple scalar (keys that stand alone each start with one). Where
// `signsStartKeys`, each key's NFC form is one simple scalar: a sign whose NFC form is simple
// text (U+0374 GREEK NUMERAL SIGN, whose form is U+02B9) composes with no letter before it, and
// so starts a key of its own too.
bool endsKey(std::string_view keys, std::size_t at, bool signsStartKeys) {
  if (at == keys.size() || static_cast<unsigned char>(keys[at]) < 0x80) return true;
  if (isContinuationByte(keys[at])) return false;
  std::size_t end = at;
  if (text::isSimpleScalar(text::decodeScalar(keys, end))) return true;
  return signsStartKeys && text::isSimpleText(text::nfc(slice(keys, at, end - at)));
}

// The variant base of the typed keys' site whose "n" a variant of `joined` puts at its byte
// `at`, away from the edit; 0 for none.
std::size_t typedSiteBase(std::size_t at, std::size_t joinedSize, SharedKeys shared,
                          std::size_t typedSize, std::span<const std::size_t> typedSites) {
  std::size_t typedAt = 0;
  if (at < shared.prefix) {
    typedAt = at;
  } else if (at > joinedSize - shared.suffix) {
    typedAt = at + typedSize - joinedSize;
  } else {
    return 0;
  }
  const auto found = std::lower_bound(typedSites.begin(), typedSites.end(), typedAt);
  if (found == typedSites.end() || *found != typedAt) return 0;
  return static_cast<std::size_t>(found - typedSites.begin()) + 1;
}

}  // namespace

void findKeyVariants(const CandidateTyping& typing, std::string_view joined, SharedKeys shared,
                     std::size_t typedSize, std::span<const std::size_t> typedSites,
                     bool signsStartKeys, std::vector<KeyVariant>& variants, std::size_t& count) {
  count = 0;
  const auto add = [&](std::size_t at, std::size_t base, bool away) {
    if (variants.size() <= count) variants.resize(count + 1);
    KeyVariant& variant = variants[count++];
    variant.at = at;
    variant.base = base;
    variant.awayFromEdit = away;
    variant.typing = CandidateTyping::VariantTyping::unknown;
    variant.sharedWithCandidate = 0;
  };
  // A variant's "n" goes after the first "n" of a doubled one before a vowel, found from the bytes:
  // an ASCII byte (never a CR here) starts a key, and is one when the byte after it starts a
  // simple scalar or the keys end. Away from the edit the keys are the typed ones, whose sites are
  // known (`typedSites`, each the byte after its first "n"); only the bytes about the edit are
  // looked at.
  const std::size_t editStart = shared.prefix;
  const std::size_t editEnd = joined.size() - shared.suffix;
  std::size_t site = 0;
  for (; site < typedSites.size() && typedSites[site] + 2 < editStart; ++site) {
    add(typedSites[site], site + 1, true);
  }
  for (std::size_t b = editStart < 3 ? 0 : editStart - 3; b <= editEnd && b + 2 < joined.size();
       ++b) {
    if (joined[b] == 'n' && joined[b + 1] == 'n' &&
        KeyEditSearch::vowels.find(joined[b + 2]) != std::string_view::npos &&
        (b == 0 || joined[b - 1] != 'n') && endsKey(joined, b + 3, signsStartKeys)) {
      add(b + 1, typedSiteBase(b + 1, joined.size(), shared, typedSize, typedSites), false);
    }
  }
  for (; site < typedSites.size(); ++site) {
    // Sites whose bytes all lie after the edit, where the keys are the typed ones moved.
    if (typedSites[site] >= typedSize - shared.suffix + 2) {
      add(typedSites[site] + joined.size() - typedSize, site + 1, true);
    }
  }
  // All from the candidate's typing, which the typing of a variant replaces.
  for (std::size_t index = 0; index < count; ++index) {
    KeyVariant& variant = variants[index];
    if (variant.base == 0) continue;
    variant.typing =
        typing.variantReading(joined, variant.at, variant.base, SIZE_MAX, variant.reading,
                              &variant.known, &variant.sharedWithCandidate);
  }
}

void withAddedN(std::string_view keys, std::size_t at, std::string& into) {
  into.assign(keys, 0, at);
  into += 'n';
  into.append(keys, at);
}

bool normalizesToOneScalar(std::string_view key) {
  if (key.size() == 1) return key[0] >= 0x20 && key[0] < 0x7F;
  const std::string normalized = text::nfc(text::lowercased(key));
  std::size_t offset = 0;
  const char32_t scalar = text::decodeScalar(normalized, offset);
  return offset == normalized.size() && scalar >= 0xA0 && text::isSimpleScalar(scalar);
}

NormalizedReadings::NormalizedReadings(std::string typedRaw, std::span<const std::string_view> keys)
    : raw_(std::move(typedRaw)), nfc_(text::nfc(raw_)), rawIsNFC_(raw_ == nfc_) {
  const std::string_view raw = raw_;
  nfcAt_.assign(raw.size() + 1, kNoCut);
  nfcAt_[0] = 0;
  std::size_t last = 0;
  const auto cutAt = [&](std::size_t at) {
    const std::string_view segment = slice(raw, last, at - last);
    nfcAt_[at] =
        nfcAt_[last] + (text::isSimpleText(segment) ? segment.size() : text::nfc(segment).size());
    last = at;
  };
  for (std::size_t at = 1; at < raw.size(); ++at) {
    if (cutsNormalization(raw, at)) cutAt(at);
  }
  if (!raw.empty()) cutAt(raw.size());
  assert(nfcAt_[raw.size()] == nfc_.size());
  rawDiffers_ = commonPrefix(raw_, nfc_);
  const std::size_t alikeAfter =
      commonSuffix(raw_, nfc_, std::min(raw_.size(), nfc_.size()) - rawDiffers_);
  rawDiffersEnd_ = raw_.size() - alikeAfter;
  nfcDiffersEnd_ = nfc_.size() - alikeAfter;
  knownBefore_.resize(raw.size() + 1);
  for (std::size_t at = 0, known = 0; at <= raw.size(); ++at) {
    if (nfcAt_[at] != kNoCut) known = at;
    knownBefore_[at] = known;
  }
  cutAfter_.resize(raw.size() + 1);
  for (std::size_t at = raw.size() + 1, cut = raw.size(); at-- > 0;) {
    if (nfcAt_[at] != kNoCut && cutsNormalization(raw, at)) cut = at;
    cutAfter_[at] = cut;
  }
  // What NFC may change is found in the text itself: a key can stand in it as typed (the keys
  // themselves, ranked) or as its lowercase (a reading), and lowercasing can turn a sign that NFC
  // replaces into a simple letter (U+212A KELVIN SIGN into "k"), so both forms of each key are
  // looked at besides the text.
  //
  // Every reading is its own NFC form where the typed one is and each key stands in readings as a
  // text that is its own NFC form wherever it stands: its scalars that are not simple are inert,
  // or it starts with a simple scalar, which NFC cuts before, and is its own NFC form (a letter
  // and a mark that makes no letter with it). The table's kana and the keys the edits add are
  // simple, and a key the table has no kana for goes into the reading whole.
  readingsStayNFC_ = rawIsNFC_;
  const auto staysNFC = [](std::string_view text) {
    std::size_t offset = 0;
    return text::isSimpleScalar(text::decodeScalar(text, offset)) && text::isNFC(text);
  };
  // A sign (U+037E GREEK QUESTION MARK, U+212B ANGSTROM SIGN) is canonically equivalent to its NFC
  // form: where that is simple text, a reading of such signs and simple scalars is equivalent to
  // simple text, which is in NFC, with the same letters.
  bool signsOnly = !rawIsNFC_ && text::isValidUTF8(raw_);
  const auto addLeads = [&](std::string_view text, bool isKey) {
    bool inert = true;
    for (std::size_t offset = 0; offset < text.size();) {
      const std::size_t start = offset;
      const char lead = text[offset];
      if (static_cast<unsigned char>(lead) < 0x80) {
        ++offset;
        continue;
      }
      if (text::isSimpleScalar(text::decodeScalar(text, offset))) continue;
      const std::string_view scalar = slice(text, start, offset - start);
      signsOnly = signsOnly && text::isSimpleText(text::nfc(scalar));
      if (isKey) inert = inert && text::isAllInert(scalar);
      if (!startsSimpleScalars(lead)) {
        if (markLeads_.find(lead) == std::string::npos) markLeads_ += lead;
      } else if (std::find(sharedLeadMarks_.begin(), sharedLeadMarks_.end(), scalar) ==
                 sharedLeadMarks_.end()) {
        sharedLeadMarks_.emplace_back(scalar);
      }
    }
    if (isKey && !inert && !staysNFC(text)) readingsStayNFC_ = false;
  };
  // The typed raw reading's scalars are its keys', which tell whether readings stay NFC.
  addLeads(raw, false);
  for (const std::string_view key : keys) {
    if (key.size() == 1) continue;
    signsOnly = signsOnly && text::isValidUTF8(key);
    addLeads(key, true);
    addLeads(text::lowercased(key), true);
  }
  signsOnly_ = signsOnly;
  rawFirstLetter_ = static_cast<std::size_t>(
      std::find_if(raw_.begin(), raw_.end(), isASCIILetterByte) - raw_.begin());
  rawLettersEnd_ = static_cast<std::size_t>(
      raw_.rend() - std::find_if(raw_.rbegin(), raw_.rend(), isASCIILetterByte));
  if (const std::size_t first = nextOddScalar(raw, 0); first != std::string_view::npos) {
    std::size_t lastEnd = first;
    for (std::size_t at = first; at != std::string_view::npos; at = nextOddScalar(raw, lastEnd)) {
      lastEnd = at;
      text::decodeScalar(raw, lastEnd);
    }
    std::size_t start = knownBefore_[first];
    while (start > 0 && !cutsNormalization(raw, start)) start = knownBefore_[start - 1];
    hasOddWindow_ = true;
    windowStart_ = start;
    windowEnd_ = cutAfter_[lastEnd];
    windowFirstOdd_ = first;
    windowNFCStart_ = nfcAt_[windowStart_];
    windowNFCEnd_ = nfcAt_[windowEnd_];
    windowNFCIsSimple_ =
        isSimpleStretch(slice(nfc_, windowNFCStart_, windowNFCEnd_ - windowNFCStart_));
    // NFC changes only what such scalars stand in.
    assert(rawIsNFC_ || (windowStart_ <= rawDiffers_ && rawDiffersEnd_ <= windowEnd_));
  }
}

std::size_t NormalizedReadings::movedWindowAt(std::string_view reading, std::size_t from,
                                              std::string_view changed, std::size_t odd) const {
  const std::size_t before = windowFirstOdd_ - windowStart_;
  const std::size_t size = windowEnd_ - windowStart_;
  if (odd < before || odd - before + size > changed.size()) return SIZE_MAX;
  const std::size_t at = from + odd - before;
  // The window starts at a simple scalar, or at the raw reading's start, where a reading that
  // holds it after other bytes must cut too.
  if (std::memcmp(reading.data() + at, raw_.data() + windowStart_, size) != 0 ||
      (at > 0 && !cutsNormalization(reading, at)) || !cutsNormalization(reading, at + size) ||
      nextOddScalar(changed, odd - before + size) != std::string_view::npos) {
    return SIZE_MAX;
  }
  return at;
}

// The reading is the typed one but for a stretch: cut where NFC combines nothing across, the
// bytes before and after are the typed reading's, whose NFC forms are known. The reading starts
// with the typed raw reading's first `prefix` bytes and ends with its last `suffix`, all it
// shares with it at each end.
[[gnu::always_inline]] inline std::string_view NormalizedReadings::normalizedPart(
    std::string_view reading, std::size_t prefix, std::size_t suffix, std::string& into,
    SharedReading& known, std::string* owned) {
  const std::string_view typed = raw_;
  patch_ = {};
  rawLetterAt_ = SIZE_MAX;
  // Before `prefix` the bytes are the typed reading's, but a scalar that starts there may end past
  // it: whether the reading is cut is told from its own bytes.
  std::size_t from = knownBefore_[prefix];
  while (from > 0 && !cutsNormalization(reading, from)) from = knownBefore_[from - 1];
  // The bytes from `end` on are the typed reading's in both. The start of the typed reading is no
  // cut when it starts with a mark: a letter put before it may compose with the mark.
  const std::size_t end = cutAfter_[typed.size() - suffix];
  const std::string_view changed =
      slice(reading, from, reading.size() - (typed.size() - end) - from);
  known = {nfcAt_[from], nfc_.size() - nfcAt_[end]};
  // Simple text is its own NFC form: about a raw reading in NFC, so is the reading.
  const std::size_t odd = nextOddScalar(changed, 0);
  const bool simple = odd == std::string_view::npos;
  oddAt_ = simple ? SIZE_MAX : from + odd;
  changedSimply_ = simple;
  leftAsIs_ = simple && rawIsNFC_;
  if (leftAsIs_) {
    assert(text::nfc(reading) == reading);
    return reading;
  }
  // Most readings whose stretch holds such scalars hold the typed raw reading's, moved by the
  // edit, as a variant after it does: NFC makes of them what it makes of the typed reading's.
  if (!simple && hasOddWindow_ && from <= windowStart_ && windowEnd_ <= end &&
      (rawIsNFC_ || owned)) {
    if (const std::size_t at = movedWindowAt(reading, from, changed, odd); at != SIZE_MAX) {
      if (rawIsNFC_) {
        assert(text::nfc(reading) == reading);
        leftAsIs_ = true;
        return reading;
      }
      if (owned) {
        assert(owned->data() == reading.data() && owned->size() == reading.size());
#ifndef NDEBUG
        const std::string expected = text::nfc(reading);
#endif
        owned->replace(at, windowEnd_ - windowStart_, nfc_, windowNFCStart_,
                       windowNFCEnd_ - windowNFCStart_);
        if (windowNFCEnd_ - windowNFCStart_ == windowEnd_ - windowStart_) {
          patch_ = {at, slice(typed, windowStart_, windowEnd_ - windowStart_)};
        }
        oddAt_ = SIZE_MAX;
        changedSimply_ = windowNFCIsSimple_;
        assert(*owned == expected);
        return *owned;
      }
    }
  }
  // The bytes about a simple stretch are the typed raw reading's, which NFC changes only from
  // `rawDiffers_` to `rawDiffersEnd_`: where they lie wholly before the stretch or wholly after
  // it, a reading the caller owns has only them replaced, in place when they keep their length
  // (a sign NFC replaces by a shorter scalar does not).
  if (simple && owned && (rawDiffersEnd_ <= from || end <= rawDiffers_)) {
    assert(owned->data() == reading.data() && owned->size() == reading.size());
#ifndef NDEBUG
    const std::string expected = text::nfc(reading);
#endif
    const std::size_t at =
        rawDiffersEnd_ <= from ? rawDiffers_ : rawDiffers_ + reading.size() - typed.size();
    if (rawDiffersEnd_ == nfcDiffersEnd_) {
      // A few bytes, a sign or a letter and its mark: a loop beats a library call.
      std::copy(nfc_.data() + rawDiffers_, nfc_.data() + rawDiffersEnd_, owned->data() + at);
      patch_ = {at, slice(typed, rawDiffers_, rawDiffersEnd_ - rawDiffers_)};
    } else {
      owned->replace(at, rawDiffersEnd_ - rawDiffers_, nfc_, rawDiffers_,
                     nfcDiffersEnd_ - rawDiffers_);
    }
    assert(*owned == expected);
    return *owned;
  }
  // About a raw reading in NFC, so is a reading whose runs of marks NFC leaves as they are.
  if (!simple && rawIsNFC_ && runsStayNFC(changed)) {
    assert(text::nfc(reading) == reading);
    leftAsIs_ = true;
    return reading;
  }
  oddAt_ = SIZE_MAX;
  into.assign(nfc_, 0, nfcAt_[from]);
  if (simple) {
    into += changed;
  } else {
    changedSimply_ = appendNormalized(changed, into);
  }
  into.append(nfc_, nfcAt_[end]);
  assert(into == text::nfc(reading));
  return into;
}

std::string_view NormalizedReadings::normalizedView(std::string_view reading, std::string& into,
                                                    SharedReading& known) {
  const std::string_view typed = raw_;
  const std::size_t prefix = commonPrefix(reading, typed);
  const std::size_t suffix =
      commonSuffix(reading, typed, std::min(reading.size(), typed.size()) - prefix);
  rawPrefix_ = prefix;
  return normalizedPart(reading, prefix, suffix, into, known, nullptr);
}

std::string_view NormalizedReadings::normalizedChange(std::string& owned, std::string& into,
                                                      SharedReading& known,
                                                      SharedReading rawKnown) {
  const std::string_view reading = owned;
  patch_ = {};
  rawLetterAt_ = SIZE_MAX;
  const std::string_view typed = raw_;
  assert(rawKnown.prefix <= std::min(reading.size(), typed.size()) &&
         reading.substr(0, rawKnown.prefix) == typed.substr(0, rawKnown.prefix));
  assert(rawKnown.suffix <= std::min(reading.size(), typed.size()) &&
         reading.substr(reading.size() - rawKnown.suffix) ==
             typed.substr(typed.size() - rawKnown.suffix));
  const std::size_t prefix =
      rawKnown.prefix +
      commonPrefix(slice(reading, rawKnown.prefix, reading.size() - rawKnown.prefix),
                   slice(typed, rawKnown.prefix, typed.size() - rawKnown.prefix));
  const std::size_t limit = std::min(reading.size(), typed.size()) - prefix;
  const std::size_t alike = std::min(rawKnown.suffix, limit);
  // Such a reading holds the typed raw reading's letters in the bytes it shares with it.
  std::size_t letter = SIZE_MAX;
  if (signsOnly_) {
    if (rawFirstLetter_ < prefix) {
      letter = rawFirstLetter_;
    } else if (rawLettersEnd_ > typed.size() - alike) {
      letter = reading.size() - (typed.size() - rawLettersEnd_) - 1;
    } else if (const std::optional<std::size_t> found = letterBetween(reading, prefix, alike)) {
      letter = *found;
    }
  }
  if (letter != SIZE_MAX) {
#ifndef NDEBUG
    const std::string form = text::nfc(reading);
    assert(text::isSimpleText(form) &&
           std::find_if(form.begin(), form.end(), isASCIILetterByte) != form.end() &&
           isASCIILetterByte(reading[letter]));
#endif
    rawLetterAt_ = letter;
    rawPrefix_ = prefix;
    known = {};
    changedSimply_ = false;
    leftAsIs_ = false;
    oddAt_ = SIZE_MAX;
    return {};
  }
  const std::size_t suffix =
      alike + commonSuffix(slice(reading, 0, reading.size() - alike),
                           slice(typed, 0, typed.size() - alike), limit - alike);
  rawPrefix_ = prefix;
  return normalizedPart(reading, prefix, suffix, into, known, &owned);
}

std::optional<std::size_t> NormalizedReadings::runStart(std::string_view changed, std::size_t at,
                                                        std::size_t after) {
  const text::ScalarBefore before = at > 0 ? text::scalarBefore(changed, at) : text::ScalarBefore{};
  if (!before.wellFormed || !text::isSimpleScalar(before.scalar) || before.start < after) {
    return std::nullopt;
  }
  return before.start;
}

std::size_t NormalizedReadings::runEnd(std::string_view changed, std::size_t at) {
  std::size_t end = at;
  for (std::size_t next = end; end < changed.size(); end = next) {
    if (text::isSimpleScalar(text::decodeScalar(changed, next))) break;
  }
  return end;
}

const std::string& NormalizedReadings::runNFC(std::string_view run) {
  // NFC combines nothing across the simple scalars about the run, so its form stands whatever it
  // holds: a pictograph or a prepended mark is normalized as a letter's marks are.
  if (stretch_.text != run) {
    stretch_.text.assign(run);
    stretch_.nfc = text::nfc(run);
    runNFCIsSimple_ = isSimpleStretch(stretch_.nfc);
  }
  return stretch_.nfc;
}

bool NormalizedReadings::runsStayNFC(std::string_view changed) {
  std::size_t after = 0;
  for (std::size_t at = nextOddScalar(changed, 0); at != std::string_view::npos;
       at = nextOddScalar(changed, at)) {
    const std::optional<std::size_t> start = runStart(changed, at, after);
    if (!start) return false;
    const std::size_t end = runEnd(changed, at);
    const std::string_view run = slice(changed, *start, end - *start);
    if (runNFC(run) != run) return false;
    after = end;
    at = end;
  }
  return true;
}

// The table's kana and symbols are simple, so the scalars that are not are those of the keys' own
// text, found by `nextOddScalar`: each run of them with the simple scalar before it (a key's
// letter, whose marks may compose with it) is normalized. A run with no well-formed simple scalar
// before it is normalized with the whole stretch.
bool NormalizedReadings::appendNormalized(std::string_view changed, std::string& into) {
  const std::size_t start = into.size();
  std::size_t copied = 0;
  bool whole = true;
  bool simple = true;
  for (std::size_t at = nextOddScalar(changed, 0); at != std::string_view::npos;
       at = nextOddScalar(changed, at)) {
    const std::optional<std::size_t> start = runStart(changed, at, copied);
    if (!start) {
      whole = false;
      break;
    }
    const std::size_t end = runEnd(changed, at);
    into.append(changed, copied, *start - copied);
    into += runNFC(slice(changed, *start, end - *start));
    simple = simple && runNFCIsSimple_;
    copied = end;
    at = end;
  }
  if (whole) {
    into.append(changed, copied);
    return simple;
  }
  into.resize(start);
  into += normalized(std::string(changed), &wholeStretch_);
  return false;
}

}  // namespace yorune::KeyEditSearch::detail
