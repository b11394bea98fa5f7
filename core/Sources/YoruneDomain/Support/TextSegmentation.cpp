#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/ucpmap.h>
#include <unicode/ucptrie.h>
#include <unicode/umutablecptrie.h>
#include <unicode/uset.h>
#include <unicode/utext.h>

#include "YoruneDomain/Support/FunctionRef.h"
#include "YoruneDomain/Support/Text.h"
#include "YoruneDomain/Support/TextDetail.h"

// Character boundaries: the break iterator, the rules that settle emoji sequences without it,
// and every count, slice and search built on boundaries.

namespace yorune::text {
namespace detail {
namespace {

// MARK: Break iterator

// A grapheme break iterator with the buffers it reads from. Building an iterator costs far more
// than segmenting a short text, so each thread keeps one and reuses it together with its buffers.
// Text reaches ICU as UTF-16: ICU's UTF-8 provider copies a large buffer on every use, which
// costs more than converting a stretch of a few characters.
class GraphemeSegmenter {
 public:
  GraphemeSegmenter() {
    UErrorCode status = U_ZERO_ERROR;
    iterator_.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) iterator_.reset();
  }
  explicit GraphemeSegmenter(const GraphemeSegmenter& other)
      : iterator_(other.iterator_ ? other.iterator_->clone() : nullptr) {}
  GraphemeSegmenter& operator=(const GraphemeSegmenter&) = delete;
  ~GraphemeSegmenter() { utext_close(&text_); }

  // Calls `boundary` with every character boundary of `window` after 0; stops when it returns
  // false. Ill-formed bytes reach ICU as one U+FFFD each, so they segment as `decodeScalar`
  // reads them.
  void segment(std::string_view window, FunctionRef<bool(std::size_t)> boundary) {
    units_.clear();
    byteOffsets_.clear();
    std::size_t i = 0;
    while (i < window.size()) {
      const std::size_t start = i;
      const char32_t scalar = decodeScalar(window, i);
      if (scalar > 0xFFFF) {
        units_.push_back(static_cast<char16_t>(0xD800 + ((scalar - 0x10000) >> 10)));
        units_.push_back(static_cast<char16_t>(0xDC00 + ((scalar - 0x10000) & 0x3FF)));
        byteOffsets_.push_back(start);
      } else {
        units_.push_back(static_cast<char16_t>(scalar));
      }
      byteOffsets_.push_back(start);
    }
    byteOffsets_.push_back(window.size());
    UErrorCode status = U_ZERO_ERROR;
    utext_openUChars(&text_, units_.data(), static_cast<int64_t>(units_.size()), &status);
    // The iterator keeps reading `units_` until the next call gives it new text.
    if (iterator_) iterator_->setText(&text_, status);
    if (!iterator_ || U_FAILURE(status)) {
      // Without ICU, fall back to one character a scalar rather than fail.
      for (std::size_t unit = 1; unit < byteOffsets_.size(); ++unit) {
        if (byteOffsets_[unit] != byteOffsets_[unit - 1] && !boundary(byteOffsets_[unit])) break;
      }
      return;
    }
    for (int32_t next = iterator_->next(); next != icu::BreakIterator::DONE;
         next = iterator_->next()) {
      if (!boundary(byteOffsets_[static_cast<std::size_t>(next)])) break;
    }
  }

 private:
  std::unique_ptr<icu::BreakIterator> iterator_;
  UText text_ = UTEXT_INITIALIZER;
  std::u16string units_;
  std::vector<std::size_t> byteOffsets_;  // the byte offset of each unit, then the window's size
};

// Segments `window` with this thread's segmenter, or with a copy of it when a caller up the
// stack is using it.
void segmentGraphemes(std::string_view window, FunctionRef<bool(std::size_t)> boundary) {
  thread_local GraphemeSegmenter shared;
  thread_local bool inUse = false;
  if (inUse) {
    GraphemeSegmenter(shared).segment(window, boundary);
    return;
  }
  inUse = true;
  struct Release {
    ~Release() { inUse = false; }
  } release;
  shared.segment(window, boundary);
}

// MARK: Emoji sequences

// Japanese text meets few scalars outside the simple set, and most of those are emoji: a
// pictograph with a skin tone or a variation selector, a ZWJ sequence, a flag; the rest are
// mostly lone marks, signs and prepended marks. Their boundaries follow from a handful of rules on
// grapheme-break classes, which this path applies itself; a stretch with any other class (Hangul,
// spacing marks, letters of the scripts whose conjuncts the break iterator's own rules look at)
// goes to the break iterator.
enum BreakClass : std::uint8_t {
  kOther,
  kPlainOther,  // of class Other and of no Indic syllabic category, so in no conjunct
  kPrepend,
  kControl,
  kCR,
  kLF,
  kExtend,
  kZWJ,
  kRegionalIndicator,
  kPictographic,  // Extended_Pictographic, of class Other
  kUnhandled,
};

// The class of every scalar, built once from ICU's own property data: a trie, and for the
// plane of most emoji (U+1F000..U+1FFFF) a plain table, one step instead of a call.
struct BreakClasses {
  const UCPTrie* trie = nullptr;
  std::array<std::uint8_t, 0x1000> emoji{};

  BreakClass of(char32_t scalar) const {
    // Printable ASCII, kana and ideographs, which surround most emoji in Japanese text, are all
    // of class Other.
    if ((scalar >= 0x20 && scalar < 0x7F) ||
        (scalar >= 0x3041 && scalar <= 0x9FFF && scalar != 0x3099 && scalar != 0x309A)) {
      return kOther;
    }
    if (scalar - 0x1F000 < 0x1000) return static_cast<BreakClass>(emoji[scalar - 0x1F000]);
    return static_cast<BreakClass>(UCPTRIE_FAST_GET(trie, UCPTRIE_8, static_cast<UChar32>(scalar)));
  }
};

const UCPTrie* buildBreakClassTrie() {
  UErrorCode status = U_ZERO_ERROR;
  const UCPMap* classes = u_getIntPropertyMap(UCHAR_GRAPHEME_CLUSTER_BREAK, &status);
  const USet* pictographs = u_getBinaryPropertySet(UCHAR_EXTENDED_PICTOGRAPHIC, &status);
  if (U_FAILURE(status)) return nullptr;
  UMutableCPTrie* built = umutablecptrie_open(kUnhandled, kUnhandled, &status);
  UChar32 start = 0;
  uint32_t value = 0;
  for (UChar32 end; U_SUCCESS(status) && (end = ucpmap_getRange(classes, start, UCPMAP_RANGE_NORMAL,
                                                                0, nullptr, nullptr, &value)) >= 0;
       start = end + 1) {
    BreakClass mapped = kUnhandled;
    switch (static_cast<UGraphemeClusterBreak>(value)) {
      case U_GCB_OTHER:
        mapped = kPlainOther;
        break;
      case U_GCB_PREPEND:
        mapped = kPrepend;
        break;
      case U_GCB_CONTROL:
        mapped = kControl;
        break;
      case U_GCB_CR:
        mapped = kCR;
        break;
      case U_GCB_LF:
        mapped = kLF;
        break;
      case U_GCB_EXTEND:
        mapped = kExtend;
        break;
      case U_GCB_ZWJ:
        mapped = kZWJ;
        break;
      case U_GCB_REGIONAL_INDICATOR:
        mapped = kRegionalIndicator;
        break;
      default:
        break;
    }
    umutablecptrie_setRange(built, start, end, mapped, &status);
  }
  // Scalars of an Indic syllabic category may take part in a conjunct, which the break iterator's
  // rules (not these) may keep together: of class Other, they are known here only when simple.
  const UCPMap* syllabic = u_getIntPropertyMap(UCHAR_INDIC_SYLLABIC_CATEGORY, &status);
  start = 0;
  for (UChar32 end;
       U_SUCCESS(status) && (end = ucpmap_getRange(syllabic, start, UCPMAP_RANGE_NORMAL, 0, nullptr,
                                                   nullptr, &value)) >= 0;
       start = end + 1) {
    if (value == U_INSC_OTHER) continue;
    for (UChar32 c = start; c <= end && U_SUCCESS(status); ++c) {
      if (umutablecptrie_get(built, c) == kPlainOther)
        umutablecptrie_set(built, c, kOther, &status);
    }
  }
  const int32_t ranges = uset_getRangeCount(pictographs);
  for (int32_t range = 0; range < ranges && U_SUCCESS(status); ++range) {
    UChar32 first = 0;
    UChar32 last = 0;
    uset_getItem(pictographs, range, &first, &last, nullptr, 0, &status);
    for (UChar32 c = first; c <= last && U_SUCCESS(status); ++c) {
      // A pictograph of any class but Other would need rules this path does not have.
      const uint32_t known = umutablecptrie_get(built, c);
      const bool other = known == kOther || known == kPlainOther;
      umutablecptrie_set(built, c, other ? kPictographic : kUnhandled, &status);
    }
  }
  const UCPTrie* result =
      U_SUCCESS(status)
          ? umutablecptrie_buildImmutable(built, UCPTRIE_TYPE_FAST, UCPTRIE_VALUE_BITS_8, &status)
          : nullptr;
  umutablecptrie_close(built);
  return U_SUCCESS(status) ? result : nullptr;
}

// Null when ICU's data cannot be read.
[[gnu::noinline]] const BreakClasses* buildBreakClasses() {
  const UCPTrie* trie = buildBreakClassTrie();
  if (trie == nullptr) return nullptr;
  auto* built = new BreakClasses{trie, {}};
  for (char32_t offset = 0; offset < built->emoji.size(); ++offset) {
    built->emoji[offset] =
        static_cast<std::uint8_t>(ucptrie_get(trie, static_cast<UChar32>(0x1F000 + offset)));
  }
  return built;
}

inline const BreakClasses* breakClasses() {
  static const BreakClasses* const classes = buildBreakClasses();
  return classes;
}

// The rules for emoji stretches as a table, from what came before (`EmojiState`) and the class
// of the next scalar to whether the two join and what comes before the one after. The rules, in
// their order: CR LF holds together; controls stand alone; a prepended mark joins what follows
// it; extenders and ZWJ join what precedes them; a ZWJ after a pictograph and its extenders joins
// the next pictograph; regional indicators pair up; anything else breaks.
enum EmojiState : std::uint8_t {
  kAfterOther,
  kAfterControl,  // a control or LF
  kAfterCR,
  kInPictograph,  // a pictograph, then only extenders
  kAfterExtend,
  kAfterPictographZWJ,
  kAfterZWJ,
  kAfterOddRegional,  // an odd number of regional indicators in a row
  kAfterEvenRegional,
  kAfterPrepend,
  kEmojiStates,
};
constexpr std::uint8_t kJoins = 0x80;

constexpr std::uint8_t emojiStep(EmojiState state, BreakClass next) {
  bool joins = false;
  if (next == kLF && state == kAfterCR) {
    joins = true;
  } else if (state == kAfterControl || state == kAfterCR) {
    joins = false;
  } else if (next == kControl || next == kCR || next == kLF) {
    joins = false;
  } else if (state == kAfterPrepend) {
    joins = true;
  } else if (next == kExtend || next == kZWJ) {
    joins = true;
  } else if (next == kPictographic) {
    joins = state == kAfterPictographZWJ;
  } else if (next == kRegionalIndicator) {
    joins = state == kAfterOddRegional;
  }
  EmojiState after = kAfterOther;
  switch (next) {
    case kControl:
    case kLF:
      after = kAfterControl;
      break;
    case kCR:
      after = kAfterCR;
      break;
    case kPictographic:
      after = kInPictograph;
      break;
    case kExtend:
      after = state == kInPictograph ? kInPictograph : kAfterExtend;
      break;
    case kZWJ:
      after = state == kInPictograph ? kAfterPictographZWJ : kAfterZWJ;
      break;
    case kRegionalIndicator:
      after = state == kAfterOddRegional ? kAfterEvenRegional : kAfterOddRegional;
      break;
    case kPrepend:
      after = kAfterPrepend;
      break;
    case kOther:
    case kPlainOther:
    case kUnhandled:
      after = kAfterOther;
      break;
  }
  return static_cast<std::uint8_t>(after | (joins ? kJoins : 0));
}

constexpr auto kEmojiSteps = [] {
  std::array<std::array<std::uint8_t, kUnhandled + 1>, kEmojiStates> steps{};
  for (std::size_t state = 0; state < kEmojiStates; ++state) {
    for (std::size_t next = 0; next <= kUnhandled; ++next) {
      steps[state][next] = emojiStep(static_cast<EmojiState>(state), static_cast<BreakClass>(next));
    }
  }
  return steps;
}();

// From `start`, calls `add` with the boundaries up to the first one before a simple scalar, or
// the end of the text, and returns that one, when every scalar on the way is simple or of a
// class of emoji sequences; `kNoBoundary` when one is not, or when `add` gives up. One pass, with
// no break iterator. `start` is a boundary unless `before`, the scalar before it, is given; then
// `start` is reported too when it is one.
template <class Add>
[[gnu::always_inline]] inline std::size_t emojiBoundaries(std::string_view text, std::size_t start,
                                                          char32_t before, Add&& add) {
  const BreakClasses* classes = breakClasses();
  if (classes == nullptr) return kNoBoundary;
  const std::size_t size = text.size();
  std::uint8_t state = kAfterControl;
  if (before != kNoScalar) state = kEmojiSteps[kAfterControl][classes->of(before)] & ~kJoins;
  const std::size_t firstReported = before != kNoScalar ? start : start + 1;
  for (std::size_t i = start; i < size;) {
    char32_t scalar = 0;
    std::size_t length = utf8::decode(text, i, scalar);
    BreakClass current = kOther;  // an ill-formed byte reaches the break iterator as U+FFFD
    const bool simple = length != 0 && isSimpleScalar(scalar);
    if (length == 0) {
      length = 1;
    } else {
      current = classes->of(scalar);
      // Of the scalars of class Other only simple ones, pictographs and those of no Indic syllabic
      // category are known here.
      if (current == kUnhandled || (current == kOther && !simple)) return kNoBoundary;
    }
    const std::uint8_t step = kEmojiSteps[state][current];
    if ((step & kJoins) == 0 && i >= firstReported) {
      if (!add(i)) return kNoBoundary;
      // A simple scalar after a boundary: from here on the simple path takes over, and finds
      // whether the scalar after it joins it.
      if (simple) return i;
    }
    state = step & ~kJoins;
    i += length;
  }
  if (!add(size)) return kNoBoundary;
  return size;
}

// MARK: Boundaries

// From the boundary `start`, the stretch a break iterator must segment: it ends at the first
// boundary that two simple scalars settle, or at the text's end. Scanning stops after `limit`
// bytes; that end is then no known boundary (`known` false).
struct Stretch {
  std::size_t end = 0;
  bool known = true;
};

Stretch complexStretch(std::string_view text, std::size_t start, std::size_t limit) {
  const std::size_t size = text.size();
  std::size_t i = start;
  bool previousSimple = false;
  while (i < size) {
    if (i - start >= limit) return {i, false};
    const std::size_t length = simpleLength(text, i);
    if (length == 0) {
      previousSimple = false;
      char32_t scalar = 0;
      i += std::max<std::size_t>(utf8::decode(text, i, scalar), 1);
      continue;
    }
    if (previousSimple && !(text[i] == '\n' && text[i - 1] == '\r')) return {i, true};
    previousSimple = true;
    i += length;
  }
  return {size, true};
}

}  // namespace

[[gnu::noinline]] std::optional<std::size_t> visitComplexBoundaries(
    std::string_view text, std::size_t start, FunctionRef<bool(std::size_t)> boundary) {
  {
    // Each boundary the emoji rules report is sure, since they know every scalar up to it and
    // the one after it. When they meet a scalar they do not know, or have found as many as are
    // kept, the boundaries found so far are reported and the stretch goes on from the last one:
    // a long stretch is read once, never again by the break iterator.
    constexpr std::size_t kMostBoundaries = 32;
    std::array<std::size_t, kMostBoundaries> found;
    std::size_t count = 0;
    const std::size_t end = emojiBoundaries(text, start, kNoScalar, [&](std::size_t b) {
      if (count == kMostBoundaries) return false;
      found[count++] = b;
      return true;
    });
    for (std::size_t n = 0; n < count; ++n) {
      if (!boundary(found[n])) return std::nullopt;
    }
    if (end != kNoBoundary) return end;
    if (count > 0) return found[count - 1];
  }
  for (std::size_t limit = 64;; limit *= 2) {
    const Stretch stretch = complexStretch(text, start, limit);
    std::size_t last = start;
    bool stopped = false;
    const auto found = [&](std::size_t b) {
      const std::size_t at = start + b;
      // Where scanning stopped, the last break reported may be an artefact of the cut.
      if (!stretch.known && at == stretch.end) return false;
      last = at;
      stopped = !boundary(at);
      return !stopped;
    };
    segmentGraphemes(text.substr(start, stretch.end - start), found);
    if (stopped) return std::nullopt;
    if (last != start) return last;
    // One character is longer than the scanned part: scan further.
  }
}

std::size_t countEmojiStretch(std::string_view text, std::size_t start, char32_t before,
                              std::size_t& count) {
  std::size_t found = 0;
  const std::size_t end = emojiBoundaries(text, start, before, [&](std::size_t) {
    ++found;
    return true;
  });
  if (end != kNoBoundary) count += found;
  return end;
}

bool isBoundary(std::string_view text, std::size_t offset) {
  if (offset == 0 || offset >= text.size()) return true;
  bool found = false;
  visitBoundaries(text, [&](std::size_t b) {
    if (b >= offset) {
      found = b == offset;
      return false;
    }
    return true;
  });
  return found;
}

std::vector<std::size_t> breakIteratorBoundaries(std::string_view text) {
  std::vector<std::size_t> result;
  segmentGraphemes(text, [&](std::size_t boundary) {
    result.push_back(boundary);
    return true;
  });
  return result;
}

}  // namespace detail

using detail::visitBoundaries;

// MARK: Characters

std::size_t characterLength(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return 0;
  const std::string_view rest = text.substr(offset);
  // Only this character and the scalar after it are read where the simple set or the emoji
  // rules settle its end, so that walking a text character by character stays linear: a
  // stretch segmented whole for every step would be read again on each one.
  if (const std::size_t length = detail::simpleLength(rest, 0); length != 0) {
    if (length == rest.size()) return length;
    const auto lead = static_cast<unsigned char>(rest[0]);
    if (lead == '\r' && rest[1] == '\n') return 2;
    if (lead < 0x20 || lead == 0x7F || detail::simpleLength(rest, length) != 0) return length;
  }
  std::size_t first = detail::kNoBoundary;
  const auto firstBoundary = [&](std::size_t boundary) {
    first = boundary;
    return false;
  };
  // A boundary the emoji rules report is sure: every scalar up to it, and the one it comes
  // before, is of a class they know.
  detail::emojiBoundaries(rest, 0, detail::kNoScalar, firstBoundary);
  if (first == detail::kNoBoundary) detail::visitComplexBoundaries(rest, 0, firstBoundary);
  return first == detail::kNoBoundary ? rest.size() : first;
}

std::vector<std::string_view> characters(std::string_view text) {
  std::vector<std::string_view> result;
  result.reserve(text.size());
  std::size_t start = 0;
  visitBoundaries(text, [&](std::size_t boundary) {
    result.push_back(text.substr(start, boundary - start));
    start = boundary;
    return true;
  });
  return result;
}

std::vector<std::string> characterStrings(std::string_view text) {
  std::vector<std::string> result;
  result.reserve(text.size());
  std::size_t start = 0;
  visitBoundaries(text, [&](std::size_t boundary) {
    result.emplace_back(text.substr(start, boundary - start));
    start = boundary;
    return true;
  });
  return result;
}

std::size_t characterCount(std::string_view text) {
  // Runs of simple scalars are counted sixteen bytes at a time; only the stretches around other
  // scalars are segmented.
  const std::size_t size = text.size();
  std::size_t count = 0;
  std::size_t at = 0;  // always a boundary
  while (at < size) {
    const detail::SimpleRun run = detail::simpleRun(text, at);
    if (run.end == size) return count + run.characters;
    // The run's last character may join the scalar after it: the emoji rules go on from the
    // scalar after the run, knowing the one before it; the break iterator from that character.
    std::size_t start = run.end;
    if (run.end > at) {
      // The run's last scalar is well-formed and simple.
      char32_t last = 0;
      utf8::decode(text, detail::scalarStartBefore(text, run.end), last);
      std::size_t found = 0;
      if (const std::size_t resumed = detail::countEmojiStretch(text, run.end, last, found);
          resumed != detail::kNoBoundary) {
        // The first boundary found ends the run's last character.
        count += run.characters - 1 + found;
        at = resumed;
        continue;
      }
      start = detail::scalarStartBefore(text, run.end);
      if (text[start] == '\n' && start > at && text[start - 1] == '\r') --start;
      count += run.characters - 1;
    } else if (const std::size_t resumed =
                   detail::countEmojiStretch(text, at, detail::kNoScalar, count);
               resumed != detail::kNoBoundary) {
      at = resumed;
      continue;
    }
    const auto resumed = detail::visitComplexBoundaries(text, start, [&](std::size_t) {
      ++count;
      return true;
    });
    at = *resumed;
  }
  return count;
}

std::vector<std::size_t> characterBoundaries(std::string_view text) {
  std::vector<std::size_t> result{0};
  visitBoundaries(text, [&](std::size_t boundary) {
    result.push_back(boundary);
    return true;
  });
  return result;
}

std::size_t byteOffset(std::string_view text, std::size_t count) {
  if (count == 0) return 0;
  std::size_t offset = text.size();
  std::size_t seen = 0;
  visitBoundaries(text, [&](std::size_t boundary) {
    if (++seen == count) {
      offset = boundary;
      return false;
    }
    return true;
  });
  return offset;
}

std::string_view prefix(std::string_view text, std::size_t count) {
  return text.substr(0, byteOffset(text, count));
}

std::string_view suffix(std::string_view text, std::size_t count) {
  return text.substr(suffixStart(text, count));
}

std::string_view dropFirst(std::string_view text, std::size_t count) {
  return text.substr(byteOffset(text, count));
}

std::string_view dropLast(std::string_view text, std::size_t count) {
  return text.substr(0, suffixStart(text, count));
}

std::string_view slice(std::string_view text, std::size_t start, std::size_t length) {
  const std::string_view rest = dropFirst(text, start);
  return prefix(rest, length);
}

std::optional<std::string_view> firstCharacter(std::string_view text) {
  if (text.empty()) return std::nullopt;
  return text.substr(0, characterLength(text, 0));
}

std::optional<std::string_view> lastCharacter(std::string_view text) {
  if (text.empty()) return std::nullopt;
  return suffix(text, 1);
}

std::vector<std::string_view> split(std::string_view text, std::string_view separator,
                                    SplitOptions options) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  const auto add = [&](std::size_t end) {
    if (end > start || !options.omittingEmptySubsequences) {
      pieces.push_back(text.substr(start, end - start));
    }
  };
  // In a text of simple scalars every scalar is a character, CR LF aside, and the only one equal
  // to an ASCII separator is that byte: no simple scalar is canonically another.
  if (separator.size() == 1 && static_cast<unsigned char>(separator[0]) < 0x80 &&
      isSimpleText(text)) {
    const char byte = separator[0];
    for (std::size_t at = text.find(byte); at != std::string_view::npos;
         at = text.find(byte, at + 1)) {
      const bool inCRLF = (byte == '\n' && at > 0 && text[at - 1] == '\r') ||
                          (byte == '\r' && at + 1 < text.size() && text[at + 1] == '\n');
      if (inCRLF) continue;
      add(at);
      start = at + 1;
    }
    add(text.size());
    return pieces;
  }
  const Characters characters(text);
  for (auto it = characters.begin(); it != characters.end(); ++it) {
    if (!canonicallyEqual(*it, separator)) continue;
    add(it.offset());
    start = it.offset() + (*it).size();
  }
  add(text.size());
  return pieces;
}

// MARK: Signed counts

std::int64_t count(std::string_view text) {
  return static_cast<std::int64_t>(characterCount(text));
}

// MARK: Scanning from the end

std::size_t lastCharacterStart(std::string_view text, std::size_t end) {
  const std::size_t point = restartPoint(text, end);
  const std::string_view window = text.substr(point, end - point);
  if (window.size() <= 4 && characterLength(window, 0) == window.size()) return point;
  const std::vector<std::size_t> ends = characterBoundaries(window);
  return point + ends[ends.size() - 2];
}

std::size_t suffixStart(std::string_view text, std::size_t count) {
  using detail::scalarStartBefore;
  using detail::simpleLength;
  // From the end, scalar by scalar, while simple scalars settle the boundaries.
  const auto simpleScalarBefore = [&](std::size_t end) -> std::optional<std::size_t> {
    const std::size_t start = scalarStartBefore(text, end);
    if (simpleLength(text, start) != end - start) return std::nullopt;
    return start;
  };
  std::size_t at = text.size();  // always a boundary
  std::optional<std::size_t> last = at > 0 ? simpleScalarBefore(at) : std::nullopt;
  while (count > 0 && last) {
    std::size_t start = *last;
    std::optional<std::size_t> before;
    if (text[start] == '\n' && start > 0 && text[start - 1] == '\r') {
      --start;  // a CR LF, and a boundary always comes before a CR
      if (start > 0) before = simpleScalarBefore(start);
    } else if (start > 0) {
      before = simpleScalarBefore(start);
      if (!before) break;  // the scalar before may join this one
    }
    at = start;
    last = before;
    --count;
  }
  // Then window by window, each from a restart point, so that a long text with a few complex
  // characters near its end is not segmented whole.
  while (count > 0 && at > 0) {
    const std::size_t point = restartPoint(text, at);
    const std::vector<std::size_t> boundaries = characterBoundaries(text.substr(point, at - point));
    const std::size_t characters = boundaries.size() - 1;
    if (count <= characters) return point + boundaries[characters - count];
    count -= characters;
    at = point;
  }
  return at;
}

void appendCounted(std::string& text, std::int64_t& count, std::string_view added) {
  if (added.empty()) return;
  if (text.empty()) {
    text.assign(added);
    count = text::count(text);
    return;
  }
  const ScalarBefore last = scalarBefore(text, text.size());
  const std::size_t firstLength = detail::simpleLength(added, 0);
  if (last.wellFormed && firstLength != 0 &&
      (isSimpleScalar(last.scalar) ? !(last.scalar == '\r' && added.front() == '\n')
                                   : !joinsSimpleScalar(last.scalar))) {
    // A boundary lies between them (a simple scalar starts a character after any scalar but one
    // that joins it), so the added characters stand on their own; most additions are one key or
    // one kana, and a lone simple scalar is one character.
    text.append(added);
    count += firstLength == added.size() ? 1 : text::count(added);
    return;
  }
  const std::size_t point = restartPoint(text, text.size());
  const std::int64_t before = text::count(std::string_view(text).substr(point));
  text.append(added);
  count += text::count(std::string_view(text).substr(point)) - before;
}

// MARK: UTF-16

std::size_t utf16Offset(std::string_view text, std::size_t characterCount) {
  return utf16Count(text.substr(0, byteOffset(text, characterCount)));
}

std::size_t characterOffset(std::string_view text, std::size_t utf16Offset) {
  std::size_t characters = 0;
  std::size_t start = 0;
  std::size_t units = 0;
  visitBoundaries(text, [&](std::size_t boundary) {
    units += utf16Count(text.substr(start, boundary - start));
    start = boundary;
    if (units > utf16Offset) return false;
    ++characters;
    return true;
  });
  return characters;
}

bool joinsSimpleScalar(char32_t scalar) {
  return scalar == '\r' || scalar == 0x200D ||
         u_getIntPropertyValue(static_cast<UChar32>(scalar), UCHAR_GRAPHEME_CLUSTER_BREAK) ==
             U_GCB_PREPEND;
}

}  // namespace yorune::text
