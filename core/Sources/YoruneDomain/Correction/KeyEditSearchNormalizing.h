#pragma once

// Internal to the key-typo search: the NFC forms of candidate readings for keys whose letters
// carry marks that compose with them ("e" and U+0301), made from the typed keys' raw reading a
// stretch at a time. Nothing outside Correction/KeyEditSearch*.cpp includes this header.

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Correction/KeyEditSearchParting.h"
#include "YoruneDomain/Correction/KeyEditSearchTyping.h"

namespace yorune::KeyEditSearch::detail {

// True for a key that a reading holds as its lowercase when no rule takes it, whose NFC form is
// one printable simple scalar: printable ASCII, or a letter whose marks compose with it.
bool normalizesToOneScalar(std::string_view key);

// A nasal variant of candidate keys that stand alone: the byte where it puts its "n", the variant
// base of the typed keys' site it may follow from (0 for none), and what the typing told of it.
struct KeyVariant {
  std::size_t at = 0;
  std::size_t base = 0;
  // Whether the doubled "n" and the vowel after it are all typed keys away from the edit.
  bool awayFromEdit = false;
  CandidateTyping::VariantTyping typing = CandidateTyping::VariantTyping::unknown;
  std::string reading;
  // What the reading is known to share with the raw reading the typing measures against, and
  // bytes it is known to start with alike with the candidate's.
  SharedReading known;
  std::size_t sharedWithCandidate = 0;
};

// Sets the first `count` of `variants` to the nasal variants of `joined`, keys that stand alone
// that `typing` typed last, in order, and what that typing tells of each; `typedSites` are the
// bytes where the typed keys' variants put their "n" (`typedSize` bytes of keys), of which
// `joined` shares `shared`. Which base a variant may follow is only a hint: the typing checks the
// keys. `signsStartKeys` tells that each key's NFC form is one simple scalar (and that a key may
// start with a sign NFC replaces) rather than that each key stands alone.
void findKeyVariants(const CandidateTyping& typing, std::string_view joined, SharedKeys shared,
                     std::size_t typedSize, std::span<const std::size_t> typedSites,
                     bool signsStartKeys, std::vector<KeyVariant>& variants, std::size_t& count);

// Sets `into` to `keys` with an "n" put before byte `at`.
void withAddedN(std::string_view keys, std::size_t at, std::string& into);

// A text (the typed keys' raw reading, or the typed keys), measured so that the NFC form of a
// text that is the same but for a stretch is made by normalizing that stretch alone. Fastest
// where every scalar of such a text that is not simple is one of the keys' own marks after the
// letter it composes with: readings of keys that stand alone, each `normalizesToOneScalar`,
// through a table of simple kana and symbols, or the keys' edits, which add only ASCII keys.
class NormalizedReadings {
 public:
  // `keys` are the typed keys, which may stand in the readings as typed or as their lowercase.
  NormalizedReadings(std::string typedRaw, std::span<const std::string_view> keys);
  NormalizedReadings(const NormalizedReadings&) = delete;
  NormalizedReadings& operator=(const NormalizedReadings&) = delete;

  // The NFC form of the typed raw reading, and that reading.
  const std::string& typed() const { return nfc_; }
  const std::string& raw() const { return raw_; }

  // Sets `into` to the NFC form of the raw reading `reading`, and `known` to bytes it starts and
  // ends with alike with `typed()`.
  void normalize(std::string_view reading, std::string& into, SharedReading& known) {
    const std::string_view made = normalizedView(reading, into, known);
    if (made.data() != into.data()) into.assign(made);
  }
  // The same, giving `reading` itself, with `into` untouched, where it is in NFC already.
  std::string_view normalizedView(std::string_view reading, std::string& into,
                                  SharedReading& known);
  // The same for a reading the caller owns, known to start and end with the bytes `rawKnown`
  // tells alike with the typed raw reading, which may be made its NFC form in place. Empty, as no
  // reading is, for one known to hold an ASCII letter that is a character of its own, found
  // without normalizing it: where the typed raw reading is not its own NFC form and each of its
  // scalars and the keys' that is not simple is a sign whose NFC form is simple text (U+037E
  // GREEK QUESTION MARK, whose form is ";"), the NFC form of a reading is simple text, in which
  // each letter is a character of its own, and it holds the letters the reading holds.
  std::string_view normalizedView(std::string& reading, std::string& into, SharedReading& known,
                                  SharedReading rawKnown) {
    // Inline, as most readings of keys that do not all stand alone are left as they are.
    if (readingsStayNFC_) {
      // The typed raw reading is its own NFC form too.
      assert(text::nfc(reading) == reading);
      known = rawKnown;
      rawPrefix_ = rawKnown.prefix;
      changedSimply_ = false;
      leftAsIs_ = true;
      patch_ = {};
      rawLetterAt_ = SIZE_MAX;
      oddAt_ = SIZE_MAX;
      return reading;
    }
    return normalizedChange(reading, into, known, rawKnown);
  }
  // Whether the form `normalizedView` gave last is simple text between the bytes its `known`
  // leaves, where it differs from `typed()`.
  bool changedSimply() const { return changedSimply_; }
  // Whether every reading is its own NFC form; whether the typed raw reading is.
  bool readingsStayNFC() const { return readingsStayNFC_; }
  bool rawIsNFC() const { return rawIsNFC_; }
  // Whether a stretch of a reading holds a scalar that is not simple, found by its lead bytes.
  bool holdsOddScalar(std::string_view stretch) const {
    return nextOddScalar(stretch, 0) != std::string_view::npos;
  }
  // Whether the form `normalizedView` gave last is the reading it was given, left as it was.
  bool leftAsIs() const { return leftAsIs_; }
  // Where the form `normalizedView` gave last is the reading it was given with the typed raw
  // reading's bytes `raw`, which stood at its byte `at`, made NFC bytes of the same length in
  // place: positions in the two are the same, and so are their bytes elsewhere. `at` is SIZE_MAX
  // for any other form.
  struct Patch {
    std::size_t at = SIZE_MAX;
    std::string_view raw;
  };
  const Patch& patch() const { return patch_; }
  // Where the reading `normalizedView` gave none for last, known to hold an ASCII letter that is a
  // character of its own in its NFC form, holds one: any ASCII letter of a reading of such keys is
  // (see `normalizedView`). SIZE_MAX for any other reading.
  std::size_t rawLetterAt() const { return rawLetterAt_; }
  // Where the form `normalizedView` gave last, left as it was, holds a scalar that is not simple
  // between the bytes its `known` leaves; SIZE_MAX where it holds none or is not known.
  std::size_t oddScalarAt() const { return oddAt_; }
  // Bytes the reading `normalizedView` normalized last starts with alike with `raw()`: all of
  // them, but for a reading known to be its own NFC form, whose caller told what it knew.
  std::size_t rawPrefix() const { return rawPrefix_; }

 private:
  static constexpr std::size_t kNoCut = SIZE_MAX;

  // `normalizedView` of a reading the caller owns where readings need not stay NFC.
  std::string_view normalizedChange(std::string& owned, std::string& into, SharedReading& known,
                                    SharedReading rawKnown);
  // `normalizedView` of a reading that starts with the typed raw reading's first `prefix` bytes
  // and ends with its last `suffix`, all it shares with it at each end, and is `*owned` when
  // given.
  std::string_view normalizedPart(std::string_view reading, std::size_t prefix, std::size_t suffix,
                                  std::string& into, SharedReading& known, std::string* owned);
  // Appends to `into` the NFC form of `changed`, which starts with a simple scalar, and tells
  // whether that form is known to be simple text: the bytes between the runs of scalars that are
  // not simple are, and so may be each run's NFC form (a sign NFC replaces, a letter and its mark
  // that compose).
  bool appendNormalized(std::string_view changed, std::string& into);
  // True when `changed`, which starts with a simple scalar, is its own NFC form: each run of the
  // scalars that are not simple, with the simple scalar before it, is (`appendNormalized`).
  bool runsStayNFC(std::string_view changed);
  // For the first scalar that is not simple at byte `at` of `changed`: where its run starts, at
  // the simple scalar before it, which must stand at or after `after`; none where no well-formed
  // one does. And where the run ends, at the next simple scalar or the end.
  static std::optional<std::size_t> runStart(std::string_view changed, std::size_t at,
                                             std::size_t after);
  static std::size_t runEnd(std::string_view changed, std::size_t at);
  // Where the reading's stretch `changed`, from byte `from`, whose first scalar that is not simple
  // stands at its byte `odd`, holds the raw reading's window of such scalars, moved, and none
  // outside it; SIZE_MAX where it does not.
  std::size_t movedWindowAt(std::string_view reading, std::size_t from, std::string_view changed,
                            std::size_t odd) const;
  // The NFC form of a run, kept for the next run alike, with whether it is simple text.
  const std::string& runNFC(std::string_view run);
  // Where the first lead byte of one of those scalars stands in `text` from byte `from` on.
  std::size_t nextMarkLead(std::string_view text, std::size_t from) const {
    if (markLeads_.size() != 1) return text.find_first_of(markLeads_, from);
    // Most stretches are a few bytes, where a loop beats a library call.
    if (text.size() - std::min(from, text.size()) <= 16) {
      for (std::size_t at = from; at < text.size(); ++at) {
        if (text[at] == markLeads_[0]) return at;
      }
      return std::string_view::npos;
    }
    return text.find(markLeads_[0], from);
  }
  // Where the first of those scalars starts in `text` from byte `from` on: by its lead byte, or,
  // for one whose lead byte simple scalars share (kana theirs with U+3099, say), by all its bytes.
  std::size_t nextOddScalar(std::string_view text, std::size_t from) const {
    std::size_t at = markLeads_.empty() ? std::string_view::npos : nextMarkLead(text, from);
    for (const std::string& mark : sharedLeadMarks_) at = std::min(at, find(text, from, mark));
    return at;
  }
  // Where `mark` first stands in `text` from byte `from` on: found by its last byte, which few
  // kana share.
  static std::size_t find(std::string_view text, std::size_t from, std::string_view mark) {
    const std::size_t before = mark.size() - 1;
    for (std::size_t at = from + before; at < text.size(); ++at) {
      const void* const last = std::memchr(text.data() + at, mark.back(), text.size() - at);
      if (last == nullptr) break;
      at = static_cast<std::size_t>(static_cast<const char*>(last) - text.data());
      if (std::memcmp(text.data() + at - before, mark.data(), before) == 0) return at - before;
    }
    return std::string_view::npos;
  }

  std::string raw_;
  std::string nfc_;
  bool rawIsNFC_ = false;
  // Whether every scalar of the text and the keys that is not simple is inert under NFC (a
  // pictograph, a joiner, a variation selector, a prepended mark): NFC then combines nothing with
  // them, and every reading, of such scalars and of simple ones, is its own NFC form.
  bool readingsStayNFC_ = false;
  // Whether `normalizedView` may tell a reading that is none from its letters, and where the typed
  // raw reading's first ASCII letter stands and where its last ends (its size and 0 for none).
  bool signsOnly_ = false;
  std::size_t rawFirstLetter_ = 0;
  std::size_t rawLettersEnd_ = 0;
  // The typed raw reading and its NFC form are alike but for the raw bytes from `rawDiffers_` up
  // to `rawDiffersEnd_`, which NFC makes those of `nfc_` from `rawDiffers_` up to `nfcDiffersEnd_`.
  std::size_t rawDiffers_ = 0;
  std::size_t rawDiffersEnd_ = 0;
  std::size_t nfcDiffersEnd_ = 0;
  // For each byte of the raw reading where NFC cuts it (a simple scalar starts, or the end), how
  // many bytes the NFC form of the bytes before it holds; kNoCut elsewhere.
  std::vector<std::size_t> nfcAt_;
  // For each byte of the raw reading: the last byte at or before it where `nfcAt_` is known, and
  // the first at or after it where NFC cuts the raw reading, so that a stretch is found without
  // stepping through the bytes about it.
  std::vector<std::size_t> knownBefore_;
  std::vector<std::size_t> cutAfter_;
  // The bytes of the raw reading that hold all its scalars that are not simple, from the cut
  // before the first to the cut after the last, where its first one starts, and the bytes NFC
  // makes of them in `nfc_`, with whether those are simple text. A reading that holds the same
  // bytes, between cuts of its own, and no such scalar elsewhere, is normalized by them alone.
  bool hasOddWindow_ = false;
  std::size_t windowStart_ = 0;
  std::size_t windowEnd_ = 0;
  std::size_t windowFirstOdd_ = 0;
  std::size_t windowNFCStart_ = 0;
  std::size_t windowNFCEnd_ = 0;
  bool windowNFCIsSimple_ = false;
  // The lead bytes of the scalars that are not simple in the text and in the keys, as typed and
  // lowercased, where no simple scalar starts with them; and those other scalars themselves.
  std::string markLeads_;
  std::vector<std::string> sharedLeadMarks_;
  // The stretch normalized last.
  NormalizedStretch stretch_;
  bool runNFCIsSimple_ = false;
  NormalizedStretch wholeStretch_;
  bool changedSimply_ = false;
  bool leftAsIs_ = false;
  Patch patch_;
  std::size_t rawLetterAt_ = SIZE_MAX;
  std::size_t oddAt_ = SIZE_MAX;
  std::size_t rawPrefix_ = 0;
};

}  // namespace yorune::KeyEditSearch::detail
