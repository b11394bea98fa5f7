#pragma once

// Internal to the key-typo search: the typed reading and what it measures of a candidate's, the
// local gain over a window of characters about the change and whether the two sound alike.
// Nothing outside Correction/KeyEditSearch*.cpp includes this header.

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Correction/KeyEditSearchParting.h"
#include "YoruneDomain/Correction/KeyEditSearchTerms.h"
#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune::KeyEditSearch::detail {

// What a plausibility score that is infinite or not a number counts as: the score of a text the
// model cannot convert.
inline constexpr double kUnscoredPlausibility = DefaultSettings::unconvertiblePlausibility;

inline double finitePlausibility(double score) {
  return std::isfinite(score) ? score : kUnscoredPlausibility;
}

// MARK: Pronunciation fold

inline constexpr std::u32string_view kORow = U"おこそとのほもよろごぞどぼぽょ";
inline constexpr std::u32string_view kERow = U"えけせてねへめれげぜでべぺ";

inline char32_t foldedKana(char32_t scalar) {
  switch (scalar) {
    case U'ぢ':
      return U'じ';
    case U'づ':
      return U'ず';
    case U'を':
      return U'お';
    case U'は':
      return U'わ';
    case U'へ':
      return U'え';
    default:
      return scalar;
  }
}

// True for a scalar the pronunciation fold may change: one `foldedKana` changes, or う and い,
// which it changes after some kana.
inline bool mayFold(char32_t scalar) {
  return foldedKana(scalar) != scalar || scalar == U'う' || scalar == U'い';
}

// MARK: Character offsets

// A text in NFC with the byte offsets where its characters start, and its end. A short simple
// text (a reading, or a window of one) is borrowed and measured from its lead bytes without
// allocating; any other is normalized and segmented.
class MeasuredText {
 public:
  explicit MeasuredText(std::string_view text) {
    if (text.size() < kInline && text::isSimpleText(text)) {
      view_ = text;
      for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // CR LF is the one pair of simple scalars that makes one character.
        const bool continues =
            (byte & 0xC0) == 0x80 || (byte == '\n' && i > 0 && text[i - 1] == '\r');
        if (!continues) inline_[count_++] = i;
      }
      inline_[count_] = text.size();
    } else {
      owned_ = text::nfc(text);
      view_ = owned_;
      heap_ = text::characterBoundaries(view_);
      count_ = heap_.size() - 1;
    }
  }
  MeasuredText(const MeasuredText&) = delete;
  MeasuredText& operator=(const MeasuredText&) = delete;

  std::int64_t count() const { return static_cast<std::int64_t>(count_); }
  // The byte offset where character `index` starts (the end for `count()`).
  std::size_t offset(std::int64_t index) const { return at(static_cast<std::size_t>(index)); }
  std::string_view character(std::int64_t index) const { return slice(index, index + 1); }
  // Characters `from` up to, not including, `to`.
  std::string_view slice(std::int64_t from, std::int64_t to) const {
    const std::size_t first = at(static_cast<std::size_t>(from));
    return view_.substr(first, at(static_cast<std::size_t>(to)) - first);
  }

 private:
  static constexpr std::size_t kInline = 96;
  std::size_t at(std::size_t index) const { return heap_.empty() ? inline_[index] : heap_[index]; }

  std::string owned_;
  std::string_view view_;
  std::array<std::size_t, kInline + 1> inline_{};
  std::vector<std::size_t> heap_;
  std::size_t count_ = 0;
};

// The local gain of text `c` over text `o`: the plausibility of the characters where they differ
// and `window` unchanged ones each side, less that of the same stretch of `o`. A negative window
// takes as many characters off each end of the changed part of each text, leaving it empty
// where the ends meet.
double localGainOver(const MeasuredText& c, const MeasuredText& o, std::int64_t window,
                     KeyEditSearch::Plausibility plausibility);

// The scalars of a text in NFC that is not scalar text, and which of them are plain: a simple
// scalar other than CR and LF, or a letter or sign that stands apart from any such (as a letter
// with its mark composed does), with a place where characters restart on each side, so a
// character of its own whatever simple scalars stand beyond. About a change among plain scalars,
// a text that is the same but for a stretch of scalar text is measured by scalars, as scalar text
// is.
class PlainScalars {
 public:
  explicit PlainScalars(std::string_view text);

  // True when the scalars from `reach` before the one at byte `from` to `reach` after the one at
  // byte `to` (scalar starts, `from` <= `to`) are plain, as far as the text goes.
  bool plainAround(std::size_t from, std::size_t to, std::size_t reach) const {
    const std::size_t first = scalarAt_[from];
    const std::size_t last = scalarAt_[to];
    const std::size_t low = first - std::min(first, reach);
    const std::size_t high = std::min<std::size_t>(scalarCount(), last + reach + 1);
    return oddBefore_[high] == oddBefore_[low];
  }
  std::size_t scalarCount() const { return starts_.size() - 1; }
  // Where scalar `index` starts (the end for the count); the scalar that starts at byte `at`.
  std::size_t start(std::size_t index) const { return starts_[index]; }
  std::size_t scalarAt(std::size_t at) const { return scalarAt_[at]; }

 private:
  std::vector<std::uint32_t> starts_;
  std::vector<std::uint32_t> scalarAt_;
  // How many of the scalars before each are not plain.
  std::vector<std::uint32_t> oddBefore_;
};

// The typed reading, measured once for the gains of many candidates.
class TypedText {
 public:
  explicit TypedText(std::string_view text);

  double gainOf(std::string_view candidate, std::int64_t window,
                KeyEditSearch::Plausibility plausibility) const {
    if (!isScalarText_)
      return localGainOver(MeasuredText(candidate), measured_, window, plausibility);
    return gainOf(candidate, changeBetween(candidate, text_), window, plausibility);
  }
  // The same with `change`, which is `changeBetween(candidate, text)`. `changesScalarText` tells,
  // when true, that the caller knows the changed stretch to be text each of whose scalars is a
  // character.
  // `around`, when given, is `characterChangeBetween(candidate, text, change)`.
  double gainOf(std::string_view candidate, const Change& change, std::int64_t window,
                KeyEditSearch::Plausibility plausibility, bool changesScalarText = false,
                const CharacterChange* around = nullptr) const {
    const std::size_t changedEnd = candidate.size() - change.suffixBytes;
    const std::size_t typedEnd = text_.size() - change.suffixBytes;
    if (!isScalarText_ && window >= 0 && plain_) {
      // About a change among plain scalars, each scalar of the window is a character, as in
      // scalar text; so is each about a change that holds others, a mark or a pictograph say,
      // when it starts and ends among plain ones (see `endsAmongPlainScalars`). Elsewhere the
      // characters are found.
      const auto reach = static_cast<std::size_t>(window) + 1;
      const bool plainChange = plain_->plainAround(change.prefixBytes, typedEnd, reach);
      if (plainChange
              ? !changesScalarText && !isScalarText(candidate.substr(
                                          change.prefixBytes, changedEnd - change.prefixBytes))
              : !endsAmongPlainScalars(candidate, change, reach)) {
        return gainAboutCharacters(
            candidate, change, around ? *around : characterChangeBetween(candidate, text_, change),
            window, plausibility);
      }
      assert(plainChange ||
             scalarGainOf(candidate, change, window, plausibility, *plain_) ==
                 gainAbout(candidate, characterChangeBetween(candidate, text_, change), window,
                           plausibility));
      return scalarGainOf(candidate, change, window, plausibility, *plain_);
    }
    // A negative window ends inside the changed part of each text, whose character starts this
    // path does not know: the general one counts them.
    if (!isScalarText_ || window < 0 ||
        (!changesScalarText &&
         !isScalarText(candidate.substr(change.prefixBytes, changedEnd - change.prefixBytes)))) {
      return localGainOver(MeasuredText(candidate), measured_, window, plausibility);
    }
    return scalarGainOf(candidate, change, window, plausibility, scalars_);
  }

  // `gainOf` of a candidate whose changed stretch is known to hold a scalar that is not simple, so
  // no scalar text, with its `around`.
  double gainOfOtherText(std::string_view candidate, const Change& change, std::int64_t window,
                         KeyEditSearch::Plausibility plausibility,
                         const CharacterChange& around) const {
    if (!isScalarText_ && window >= 0 && plain_) {
      return gainAboutCharacters(candidate, change, around, window, plausibility);
    }
    return localGainOver(MeasuredText(candidate), measured_, window, plausibility);
  }

 private:
  static constexpr std::uint32_t kNoCharacter = UINT32_MAX;

  // The scalar starts of a scalar text.
  struct ScalarStarts {
    std::vector<std::uint32_t> starts;
    std::vector<std::uint32_t> indices;
    std::size_t start(std::size_t index) const { return starts[index]; }
    std::size_t scalarAt(std::size_t at) const { return indices[at]; }
    std::size_t scalarCount() const { return starts.size() - 1; }
  };

  // `gainOf` where every scalar of the window is a character in both texts.
  template <class Scalars>
  double scalarGainOf(std::string_view candidate, const Change& change, std::int64_t window,
                      KeyEditSearch::Plausibility plausibility, const Scalars& scalars) const {
    // The window is the changed scalars and `window` unchanged ones each side. The bytes before
    // and after the change are the typed reading's, whose scalar starts are known, and the window
    // reaches as far into them in both.
    const auto reach = static_cast<std::size_t>(window);
    const std::size_t lastScalar = scalars.scalarCount();
    const std::size_t before = scalars.scalarAt(change.prefixBytes);
    const std::size_t from = scalars.start(before - std::min<std::size_t>(before, reach));
    const std::size_t typedEnd = text_.size() - change.suffixBytes;
    const std::size_t after =
        scalars.start(std::min<std::size_t>(lastScalar, scalars.scalarAt(typedEnd) + reach)) -
        typedEnd;
    const auto windowOf = [&](std::string_view text) {
      const std::size_t end = text.size() - change.suffixBytes + after;
      return slice(text, from, std::max(from, end) - from);
    };
    return finitePlausibility(plausibility(windowOf(candidate))) -
           finitePlausibility(plausibility(windowOf(text_)));
  }

  // `gainAbout` of `change`, whose characters differ from the typed text's within `around`. Where
  // characters restart at both ends of the change in both texts, the characters there differ, as
  // their first and last scalars do: the window is then `window` of the typed text's characters
  // each side of the change, whatever the change holds, and none of the candidate's own is found.
  double gainAboutCharacters(std::string_view candidate, const Change& change,
                             const CharacterChange& around, std::int64_t window,
                             KeyEditSearch::Plausibility plausibility) const {
    const std::size_t changedEnd = candidate.size() - change.suffixBytes;
    if (around.from != change.prefixBytes || around.to != changedEnd ||
        window > measured_.count()) {
      return gainAbout(candidate, around, window, plausibility);
    }
    const std::size_t typedEnd = text_.size() - change.suffixBytes;
    const std::int64_t before = characterAt_[change.prefixBytes];
    const std::int64_t after = characterAt_[typedEnd];
    const std::size_t from = measured_.offset(std::max<std::int64_t>(0, before - window));
    const std::size_t to = measured_.offset(std::min(measured_.count(), after + window));
    const double gain = finitePlausibility(plausibility(
                            slice(candidate, from, to - typedEnd + changedEnd - from))) -
                        finitePlausibility(plausibility(slice(text_, from, to - from)));
    assert(gain == gainAbout(candidate, around, window, plausibility));
    return gain;
  }
  // `gainOf` of a candidate in NFC for a typed text in NFC that is not scalar text: the
  // candidate's characters are the typed text's before the last place at or before the change
  // where characters restart in both, and after the first such place at or after it, so only
  // those between are found.
  double gainAbout(std::string_view candidate, const CharacterChange& around, std::int64_t window,
                   KeyEditSearch::Plausibility plausibility) const;
  // True when the scalars `reach` each side of both ends of `change` in the typed text are plain,
  // and the candidate's changed scalars start and end with simple ones: characters restart at
  // both ends in both texts, and the scalars about them are characters, which is all the window
  // of a local gain depends on, whatever the change holds between.
  [[gnu::noinline]] bool endsAmongPlainScalars(std::string_view candidate, const Change& change,
                                               std::size_t reach) const;
  // `gainAbout` of a long change from the characters at each end of it: those between matter only
  // by their number, which decides no window once the characters alike at each end, and the first
  // unlike at each end, lie apart. Found back from the change's end, a scalar is a character of
  // its own where it and the scalar before it are simple (CR LF aside). None where a scalar there
  // is not, or the two ends meet, for the caller to step through the whole change.
  [[gnu::noinline]] std::optional<double> gainFromBothEnds(
      std::string_view candidate, const CharacterChange& around, std::int64_t window,
      KeyEditSearch::Plausibility plausibility) const;
  // `gainAbout` where more characters changed than it keeps starts for; out of line, so that the
  // usual change's stays compact.
  [[gnu::noinline]] double gainAboutLongChange(std::string_view candidate,
                                               const CharacterChange& around, std::int64_t window,
                                               KeyEditSearch::Plausibility plausibility) const;

  std::string_view text_;
  MeasuredText measured_;
  bool isScalarText_;
  // For a text in NFC that is not scalar text: the character that starts at each byte, or
  // kNoCharacter (and the count at the end), and its plain scalars.
  std::vector<std::uint32_t> characterAt_;
  std::optional<PlainScalars> plain_;
  ScalarStarts scalars_;
};

// True when the reading folds to `pronunciation`, the fold of `typed`: `KeyEditSearch::
// pronunciation` compared as it is made, stopping at the first difference. All three are in NFC
// and of one byte length. The fold of a scalar depends only on it and on the folded scalar before
// it, so where the reading and the typed reading agree at the start their folds agree too, and
// once the fold has matched up to where the two agree to the end, the rest matches as well: only
// the changed stretch is folded. `typedIsSimple` tells whether the typed reading is simple text;
// the reading then is when its changed stretch is.
// `change` is `changeBetween(reading, typed)`.
// `changesSimpleText` tells, when true, that the caller knows the changed stretch to be simple.
inline bool soundsLike(std::string_view reading, std::string_view pronunciation, bool typedIsSimple,
                       const Change& change, bool changesSimpleText = false) {
  const std::size_t start = change.prefixBytes;
  const std::size_t stop = reading.size() - change.suffixBytes;
  if (!typedIsSimple ||
      (!changesSimpleText && !text::isSimpleText(reading.substr(start, stop - start)))) {
    return KeyEditSearch::pronunciation(reading) == pronunciation;
  }
  // In a simple text every scalar is a character (CR LF aside, which neither fold touches).
  // Most readings part from the typed one at a scalar no fold changes: unless the first changed
  // scalar is one the fold may change, it must stand in the pronunciation as it is.
  if (start < stop) {
    std::size_t offset = start;
    std::size_t other = start;
    const char32_t first = text::decodeScalar(reading, offset);
    if (!mayFold(first) && text::decodeScalar(pronunciation, other) != first) return false;
  }
  char32_t last = 0;
  if (start > 0) {
    std::size_t before = start - 1;
    while (before > 0 && isContinuationByte(pronunciation[before])) --before;
    last = text::decodeScalar(pronunciation, before);
  }
  std::size_t offset = start;
  std::size_t other = start;
  while (offset < stop) {
    char32_t scalar = foldedKana(text::decodeScalar(reading, offset));
    if (scalar == U'う' && last != 0 && kORow.find(last) != std::u32string_view::npos) {
      scalar = U'お';
    } else if (scalar == U'い' && last != 0 && kERow.find(last) != std::u32string_view::npos) {
      scalar = U'え';
    }
    if (text::decodeScalar(pronunciation, other) != scalar) return false;
    last = scalar;
  }
  return true;
}

inline bool soundsLike(std::string_view reading, std::string_view typed,
                       std::string_view pronunciation, bool typedIsSimple) {
  return soundsLike(reading, pronunciation, typedIsSimple, changeBetween(reading, typed));
}

// A typed reading in NFC that is not simple text, with its pronunciation and the state of the fold
// at each of its character boundaries: a reading that is the same but for a stretch is folded from
// the last place before the stretch where characters restart in both, to the first after it where
// they do and the fold stands as the typed reading's does.
class TypedPronunciation {
 public:
  // `pronunciation` is `KeyEditSearch::pronunciation(typed)`.
  TypedPronunciation(std::string_view typed, std::string_view pronunciation);

  // `KeyEditSearch::pronunciation(reading) == pronunciation` for a reading in NFC of the typed
  // reading's byte length, where `change` is `changeBetween(reading, typed)` and `around`
  // `characterChangeBetween(reading, typed, change)`.
  bool matches(std::string_view reading, const Change& change, const CharacterChange& around) const;

 private:
  // Not a place where a character starts.
  static constexpr char32_t kNoBoundary = 0xFFFFFFFF;

  std::string_view typed_;
  std::string_view pronunciation_;
  // At each byte where a character starts (and the end): the scalar the fold gave last, 0 after a
  // character of several scalars and at the start; kNoBoundary elsewhere.
  std::vector<char32_t> lastAt_;
};

}  // namespace yorune::KeyEditSearch::detail
