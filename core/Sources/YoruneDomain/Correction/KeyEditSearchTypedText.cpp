#include "YoruneDomain/Correction/KeyEditSearchTypedText.h"

#include <array>
#include <cassert>
#include <optional>
#include <utility>

namespace yorune::KeyEditSearch::detail {
namespace {

// Byte equality of two characters, which are a few bytes long: a loop beats a library call.
bool sameBytes(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// True when a simple scalar of one or three bytes, most of a reading, starts at byte `at`.
[[gnu::always_inline]] inline bool shortSimpleScalarAt(std::string_view text, std::size_t at) {
  if (static_cast<unsigned char>(text[at]) < 0x80) return true;
  const char32_t scalar = threeByteScalar(text, at);
  return scalar != 0 && isSimpleThreeByteScalar(scalar);
}

// `text::scalarBefore`, without a call where the scalar before `end` (> 0) is ASCII or a simple
// scalar of three bytes, most of a reading.
[[gnu::always_inline]] inline text::ScalarBefore scalarBeforeEnd(std::string_view text,
                                                                 std::size_t end) {
  const auto last = static_cast<unsigned char>(text[end - 1]);
  if (last < 0x80) return {last, end - 1, true};
  if (end >= 3) {
    if (const char32_t scalar = threeByteScalar(text, end - 3);
        scalar && isSimpleThreeByteScalar(scalar)) {
      return {scalar, end - 3, true};
    }
  }
  return text::scalarBefore(text, end);
}

// The characters of a text from byte `at`, where one starts, a character at a time: a simple
// scalar of one or three bytes before another, other than CR LF, or before the end, is a
// character of its own. Whether the scalar after a character is such is kept for the next.
class CharacterSteps {
 public:
  CharacterSteps(std::string_view text, std::size_t at)
      : text_(text), shortSimple_(at < text.size() && shortSimpleScalarAt(text, at)) {}

  // The bytes of the character that starts at `at`, the byte after the last one stepped over.
  std::size_t next(std::size_t at) {
    if (shortSimple_) {
      const char lead = text_[at];
      const std::size_t end = at + (static_cast<unsigned char>(lead) < 0x80 ? 1 : 3);
      if (end == text_.size()) return end - at;
      shortSimple_ = shortSimpleScalarAt(text_, end);
      if (shortSimple_ && !(lead == '\r' && text_[end] == '\n')) return end - at;
    }
    const std::size_t length = text::characterLength(text_, at);
    shortSimple_ = at + length < text_.size() && shortSimpleScalarAt(text_, at + length);
    return length;
  }

 private:
  std::string_view text_;
  bool shortSimple_;
};

}  // namespace

double localGainOver(const MeasuredText& c, const MeasuredText& o, std::int64_t window,
                     KeyEditSearch::Plausibility plausibility) {
  const std::int64_t cCount = c.count();
  const std::int64_t oCount = o.count();
  const std::int64_t shorter = std::min(cCount, oCount);
  std::int64_t prefix = 0;
  while (prefix < shorter && sameBytes(c.character(prefix), o.character(prefix))) ++prefix;
  std::int64_t suffix = 0;
  while (suffix < shorter &&
         sameBytes(c.character(cCount - 1 - suffix), o.character(oCount - 1 - suffix))) {
    ++suffix;
  }
  suffix = std::min(suffix, shorter - prefix);
  // A window wider than the longer text takes both whole, and one narrowing the changed part by
  // as many characters leaves both empty, so clamping keeps the sums below in range for any
  // caller's window.
  const std::int64_t longer = std::max(cCount, oCount);
  window = std::clamp<std::int64_t>(window, -longer, longer);
  const std::int64_t start = std::max<std::int64_t>(0, prefix - window);
  const auto windowOf = [&](const MeasuredText& text) {
    const std::int64_t count = text.count();
    const std::int64_t from = std::min(start, count);
    const std::int64_t end = std::max(from, std::min(count, count - suffix + window));
    return text.slice(from, end);
  };
  return finitePlausibility(plausibility(windowOf(c))) -
         finitePlausibility(plausibility(windowOf(o)));
}

TypedText::TypedText(std::string_view text)
    : text_(text), measured_(text), isScalarText_(isScalarText(text)) {
  if (!isScalarText_) {
    if (!text::isNFC(text)) return;
    characterAt_.assign(text.size() + 1, kNoCharacter);
    for (std::int64_t index = 0; index <= measured_.count(); ++index) {
      characterAt_[measured_.offset(index)] = static_cast<std::uint32_t>(index);
    }
    plain_.emplace(text);
    return;
  }
  // Where its scalars start, and which scalar starts at each such byte, so that a window is
  // found without walking over the bytes around a change.
  std::vector<std::uint32_t>& starts = scalars_.starts;
  std::vector<std::uint32_t>& scalarAt = scalars_.indices;
  scalarAt.assign(text.size() + 1, 0);
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (isContinuationByte(text[at])) continue;
    scalarAt[at] = static_cast<std::uint32_t>(starts.size());
    starts.push_back(static_cast<std::uint32_t>(at));
  }
  scalarAt[text.size()] = static_cast<std::uint32_t>(starts.size());
  starts.push_back(static_cast<std::uint32_t>(text.size()));
}

}  // namespace yorune::KeyEditSearch::detail

namespace yorune::KeyEditSearch::detail {

namespace {

// A change of more bytes than this is measured from its ends (`TypedText::gainFromBothEnds`).
constexpr std::size_t kLongChangeBytes = 32;

// `TypedText::gainAbout` once the candidate's own characters are found: the characters before
// `before` and from `after` on are the measured typed text's, moved by `shift` bytes after the
// change; `startOf(k)` is where own character `k` starts, for `k` up to `ownCount`.
template <class StartOf>
[[gnu::always_inline]] inline double gainOverOwnCharacters(
    std::string_view candidate, const MeasuredText& measured, std::int64_t before,
    std::int64_t after, std::size_t shift, std::int64_t ownCount, const StartOf& startOf,
    std::int64_t window, KeyEditSearch::Plausibility plausibility) {
  const std::int64_t oCount = measured.count();
  const std::int64_t cCount = before + ownCount + (oCount - after);
  // Where character `index` of the candidate starts.
  const auto cStart = [&](std::int64_t index) -> std::size_t {
    if (index <= before) return measured.offset(index);
    if (index <= before + ownCount) return startOf(static_cast<std::size_t>(index - before));
    return measured.offset(index - before - ownCount + after) - shift;
  };
  const auto cCharacter = [&](std::int64_t index) {
    const std::size_t start = cStart(index);
    return candidate.substr(start, cStart(index + 1) - start);
  };
  // As `localGainOver` counts them, knowing the characters alike at each end.
  const std::int64_t shorter = std::min(cCount, oCount);
  std::int64_t prefix = before;
  while (prefix < shorter && sameBytes(cCharacter(prefix), measured.character(prefix))) ++prefix;
  std::int64_t suffix = oCount - after;
  while (suffix < shorter &&
         sameBytes(cCharacter(cCount - 1 - suffix), measured.character(oCount - 1 - suffix))) {
    ++suffix;
  }
  suffix = std::min(suffix, shorter - prefix);
  const std::int64_t longer = std::max(cCount, oCount);
  window = std::clamp<std::int64_t>(window, -longer, longer);
  const std::int64_t start = std::max<std::int64_t>(0, prefix - window);
  const auto range = [&](std::int64_t count) {
    const std::int64_t first = std::min(start, count);
    return std::pair{first, std::max(first, std::min(count, count - suffix + window))};
  };
  const auto [cFrom, cTo] = range(cCount);
  const auto [oFrom, oTo] = range(oCount);
  const std::size_t cFirst = cStart(cFrom);
  return finitePlausibility(plausibility(candidate.substr(cFirst, cStart(cTo) - cFirst))) -
         finitePlausibility(plausibility(measured.slice(oFrom, oTo)));
}

}  // namespace

double TypedText::gainAbout(std::string_view candidate, const CharacterChange& around,
                            std::int64_t window, KeyEditSearch::Plausibility plausibility) const {
  assert(text::isNFC(candidate));
  const std::string_view typed = text_;
  const std::size_t from = around.from;
  const std::size_t to = around.to;
  const std::size_t shift = typed.size() - candidate.size();
  assert(characterAt_[from] != kNoCharacter && characterAt_[to + shift] != kNoCharacter);
  const std::int64_t before = characterAt_[from];
  const std::int64_t after = characterAt_[to + shift];
  // Stepping through a long change costs more than finding the characters at its ends.
  if (to - from > kLongChangeBytes) {
    if (const std::optional<double> gain =
            gainFromBothEnds(candidate, around, window, plausibility)) {
      return *gain;
    }
  }
  // The candidate's own characters, from a place where they restart.
  std::array<std::size_t, 64> starts{};
  std::size_t own = 0;
  starts[0] = from;
  CharacterSteps steps(candidate, from);
  for (std::size_t at = from; at < to;) {
    if (own + 1 == starts.size())
      return gainAboutLongChange(candidate, around, window, plausibility);
    at += steps.next(at);
    starts[++own] = at;
  }
  assert(starts[own] == to);
  return gainOverOwnCharacters(
      candidate, measured_, before, after, shift, static_cast<std::int64_t>(own),
      [&](std::size_t index) { return starts[index]; }, window, plausibility);
}

bool TypedText::endsAmongPlainScalars(std::string_view candidate, const Change& change,
                                      std::size_t reach) const {
  const std::size_t from = change.prefixBytes;
  const std::size_t changedEnd = candidate.size() - change.suffixBytes;
  const std::size_t typedEnd = text_.size() - change.suffixBytes;
  if (!plain_->plainAround(from, from, reach) || !plain_->plainAround(typedEnd, typedEnd, reach)) {
    return false;
  }
  // A plain scalar is neither CR nor LF, so a simple one beside it never joins it.
  if (from == changedEnd) return true;
  const text::ScalarBefore last = scalarBeforeEnd(candidate, changedEnd);
  return simpleScalarAt(candidate, from) && last.wellFormed && last.start >= from &&
         text::isSimpleScalar(last.scalar);
}

std::optional<double> TypedText::gainFromBothEnds(std::string_view candidate,
                                                  const CharacterChange& around,
                                                  std::int64_t window,
                                                  KeyEditSearch::Plausibility plausibility) const {
  const std::size_t from = around.from;
  const std::size_t to = around.to;
  const std::size_t shift = text_.size() - candidate.size();
  const std::int64_t before = characterAt_[from];
  const std::int64_t after = characterAt_[to + shift];
  const std::int64_t oCount = measured_.count();
  // The typed text's characters after the change, which the candidate ends with too.
  const std::int64_t tail = oCount - after;
  constexpr std::size_t kEndCharacters = 16;
  // The candidate's own characters from the front: those alike with the typed text's from
  // `before` on, `alikeBefore` of them, and the first unlike, which ends at `frontEnd`.
  std::array<std::size_t, kEndCharacters + 1> front{};
  front[0] = from;
  CharacterSteps steps(candidate, from);
  std::int64_t alikeBefore = 0;
  for (std::size_t at = from;; ++alikeBefore) {
    if (at >= to || alikeBefore == static_cast<std::int64_t>(kEndCharacters) ||
        before + alikeBefore >= after) {
      return std::nullopt;
    }
    const std::size_t next = at + steps.next(at);
    front[static_cast<std::size_t>(alikeBefore) + 1] = next;
    if (!sameBytes(slice(candidate, at, next - at), measured_.character(before + alikeBefore))) {
      break;
    }
    at = next;
  }
  const std::size_t frontEnd = front[static_cast<std::size_t>(alikeBefore) + 1];
  // From the back: `back[j]` is where the candidate's own character `j` from the end starts, each
  // a scalar; `alikeAfter` of them are alike with the typed text's before `after`.
  std::array<std::size_t, kEndCharacters> back{};
  std::int64_t alikeAfter = 0;
  for (std::size_t end = to;; ++alikeAfter) {
    // The typed characters compared from each end stay apart, and so do the candidate's.
    if (alikeAfter == static_cast<std::int64_t>(kEndCharacters) ||
        after - 1 - alikeAfter <= before + alikeBefore || end <= frontEnd) {
      return std::nullopt;
    }
    const text::ScalarBefore last = scalarBeforeEnd(candidate, end);
    if (!last.wellFormed || last.start < frontEnd || !text::isSimpleScalar(last.scalar)) {
      return std::nullopt;
    }
    if (last.start > frontEnd) {
      // Characters restart between two simple scalars but CR and LF.
      const text::ScalarBefore previous = scalarBeforeEnd(candidate, last.start);
      if (!previous.wellFormed || !text::isSimpleScalar(previous.scalar) ||
          (previous.scalar == U'\r' && last.scalar == U'\n')) {
        return std::nullopt;
      }
    }
    back[static_cast<std::size_t>(alikeAfter)] = last.start;
    if (!sameBytes(slice(candidate, last.start, end - last.start),
                   measured_.character(after - 1 - alikeAfter))) {
      break;
    }
    end = last.start;
  }
  // As `gainOverOwnCharacters` measures it: the two unlike characters lie apart, so the characters
  // alike at each end leave at least two between them in both texts, and no clamp applies.
  const std::int64_t prefix = before + alikeBefore;
  const std::int64_t suffix = tail + alikeAfter;
  if (window < 0 || window > prefix + suffix + 2) return std::nullopt;
  const std::int64_t start = std::max<std::int64_t>(0, prefix - window);
  const std::size_t cFirst =
      start <= before ? measured_.offset(start) : front[static_cast<std::size_t>(start - before)];
  // The window ends `suffix - window` characters before the end of each text.
  const std::int64_t fromEnd = suffix - window;
  std::size_t cLast = candidate.size();
  std::int64_t oTo = oCount;
  if (fromEnd > 0) {
    oTo = oCount - fromEnd;
    cLast = fromEnd <= tail ? measured_.offset(oTo) - shift
                            : back[static_cast<std::size_t>(fromEnd - tail - 1)];
  }
  return finitePlausibility(plausibility(slice(candidate, cFirst, cLast - cFirst))) -
         finitePlausibility(plausibility(measured_.slice(start, oTo)));
}

double TypedText::gainAboutLongChange(std::string_view candidate, const CharacterChange& around,
                                      std::int64_t window,
                                      KeyEditSearch::Plausibility plausibility) const {
  const std::size_t shift = text_.size() - candidate.size();
  std::vector<std::size_t> starts{around.from};
  CharacterSteps steps(candidate, around.from);
  for (std::size_t at = around.from; at < around.to;) {
    at += steps.next(at);
    starts.push_back(at);
  }
  assert(starts.back() == around.to);
  return gainOverOwnCharacters(
      candidate, measured_, characterAt_[around.from], characterAt_[around.to + shift], shift,
      static_cast<std::int64_t>(starts.size() - 1),
      [&](std::size_t index) { return starts[index]; }, window, plausibility);
}

namespace {

// True for a scalar that is no simple one but is a character of its own beside any simple scalar
// or any other such, which NFC leaves alone there: a letter or sign that joins neither what
// stands before it nor what stands after it, nor another of its own, and composes with neither.
// Hangul and regional indicators, which pair with others of their kind, are left out.
bool standsApart(std::string_view scalarText) {
  std::size_t offset = 0;
  const char32_t scalar = text::decodeScalar(scalarText, offset);
  if (offset != scalarText.size() || !text::isValidUTF8(scalarText) ||
      (scalar >= 0x1100 && scalar <= 0x11FF) || (scalar >= 0x3130 && scalar <= 0x318F) ||
      (scalar >= 0xA960 && scalar <= 0xA97F) || (scalar >= 0xAC00 && scalar <= 0xD7FF) ||
      (scalar >= 0x1F1E6 && scalar <= 0x1F1FF)) {
    return false;
  }
  const std::string own(scalarText);
  for (const std::string_view other : {std::string_view("a"), std::string_view("\u00a9")}) {
    const std::string before = own + std::string(other);
    const std::string after = std::string(other) + own;
    if (text::characterLength(before, 0) != own.size() ||
        text::characterLength(after, 0) != other.size() || !text::isNFC(before) ||
        !text::isNFC(after)) {
      return false;
    }
  }
  return text::characterLength(own + own, 0) == own.size() && text::isNFC(own + own);
}

}  // namespace

PlainScalars::PlainScalars(std::string_view text) {
  scalarAt_.assign(text.size() + 1, 0);
  // Whether each scalar is simple or stands apart, so that characters restart on each side of it
  // where it stands among such scalars (CR LF aside).
  std::vector<bool> apart;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (isContinuationByte(text[at])) continue;
    std::size_t end = at + 1;
    while (end < text.size() && isContinuationByte(text[end])) ++end;
    scalarAt_[at] = static_cast<std::uint32_t>(starts_.size());
    starts_.push_back(static_cast<std::uint32_t>(at));
    apart.push_back(simpleScalarAt(text, at) || standsApart(slice(text, at, end - at)));
  }
  scalarAt_[text.size()] = static_cast<std::uint32_t>(starts_.size());
  starts_.push_back(static_cast<std::uint32_t>(text.size()));
  const std::size_t count = apart.size();
  // Characters restart before scalar `index` (the end for the count).
  const auto restartsBefore = [&](std::size_t index) {
    if (index == 0 || index == count) return true;
    return apart[index - 1] && apart[index] &&
           !(text[starts_[index - 1]] == '\r' && text[starts_[index]] == '\n');
  };
  oddBefore_.push_back(0);
  for (std::size_t index = 0; index < count; ++index) {
    const char lead = text[starts_[index]];
    const bool plain = lead != '\r' && lead != '\n' && apart[index] && restartsBefore(index) &&
                       restartsBefore(index + 1);
    oddBefore_.push_back(oddBefore_.back() + (plain ? 0 : 1));
  }
}

TypedPronunciation::TypedPronunciation(std::string_view typed, std::string_view pronunciation)
    : typed_(typed), pronunciation_(pronunciation), lastAt_(typed.size() + 1, kNoBoundary) {
  assert(typed.size() == pronunciation.size());
  char32_t last = 0;
  std::size_t at = 0;
  for (const std::string_view character : text::Characters(typed)) {
    lastAt_[at] = last;
    std::size_t offset = 0;
    text::decodeScalar(character, offset);
    if (offset != character.size()) {
      last = 0;
    } else {
      std::size_t other = at;
      last = text::decodeScalar(pronunciation, other);
    }
    at += character.size();
  }
  lastAt_[at] = last;
}

bool TypedPronunciation::matches(std::string_view reading, const Change& change,
                                 const CharacterChange& around) const {
  assert(reading.size() == typed_.size() && text::isNFC(reading));
  const std::size_t stop = reading.size() - change.suffixBytes;
  std::size_t at = around.from;
  assert(lastAt_[at] != kNoBoundary);
  // As `KeyEditSearch::pronunciation` folds the characters of a text in NFC.
  char32_t last = lastAt_[at];
  while (at < reading.size()) {
    const std::size_t length = text::characterLength(reading, at);
    std::size_t offset = at;
    char32_t scalar = text::decodeScalar(reading, offset);
    if (offset != at + length) {
      if (reading.substr(at, length) != pronunciation_.substr(at, length)) return false;
      last = 0;
    } else {
      scalar = foldedKana(scalar);
      if (scalar == U'う' && last != 0 && kORow.find(last) != std::u32string_view::npos) {
        scalar = U'お';
      } else if (scalar == U'い' && last != 0 && kERow.find(last) != std::u32string_view::npos) {
        scalar = U'え';
      }
      std::size_t other = at;
      if (text::decodeScalar(pronunciation_, other) != scalar || other != offset) return false;
      last = scalar;
    }
    at += length;
    // Past the change, the same characters follow in both from where they restart, folded alike
    // from the same state.
    if (at >= stop && at < reading.size() && last == lastAt_[at] && restartsAt(reading, at) &&
        restartsAt(typed_, at)) {
      return true;
    }
  }
  return true;
}

}  // namespace yorune::KeyEditSearch::detail
