#include "YoruneDomain/Support/Text.h"

#include <algorithm>
#include <functional>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

namespace yorune::text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Scalars whose grapheme-break class is Other, Control, CR or LF and which are in NFC on their
// own. A text made only of them has one character per scalar (CR LF aside) and is already in
// NFC, so counting, slicing and comparing it needs neither a break iterator nor a normaliser.
// The ranges leave out the combining marks inside them: U+302A..U+302F, the kana voicing marks
// U+3099 and U+309A, and the half-width voicing marks U+FF9E and U+FF9F.
constexpr bool isSimpleScalar(char32_t c) {
  if (c < 0x300) return true;
  if (c < 0x3000) return false;
  if (c < 0x3100) return c < 0x302A || (c >= 0x3030 && c < 0x3099) || c >= 0x309B;
  if (c >= 0x3400 && c < 0x4DC0) return true;
  if (c >= 0x4E00 && c < 0xA000) return true;
  return c >= 0xFF01 && c < 0xFF9E;
}

// Decodes one scalar strictly; returns the number of bytes, or 0 for ill-formed input.
std::size_t decodeStrict(std::string_view text, std::size_t offset, char32_t& scalar) {
  const std::size_t size = text.size();
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(offset);
  if (lead < 0x80) {
    scalar = lead;
    return 1;
  }
  if (lead < 0xC2) return 0;
  if (lead < 0xE0) {
    if (offset + 1 >= size || !isContinuation(byte(offset + 1))) return 0;
    scalar = (char32_t(lead & 0x1F) << 6) | (byte(offset + 1) & 0x3F);
    return 2;
  }
  if (lead < 0xF0) {
    if (offset + 2 >= size) return 0;
    const unsigned char b1 = byte(offset + 1), b2 = byte(offset + 2);
    if (!isContinuation(b1) || !isContinuation(b2)) return 0;
    if (lead == 0xE0 && b1 < 0xA0) return 0;   // overlong
    if (lead == 0xED && b1 >= 0xA0) return 0;  // surrogate
    scalar = (char32_t(lead & 0x0F) << 12) | (char32_t(b1 & 0x3F) << 6) | (b2 & 0x3F);
    return 3;
  }
  if (lead < 0xF5) {
    if (offset + 3 >= size) return 0;
    const unsigned char b1 = byte(offset + 1), b2 = byte(offset + 2), b3 = byte(offset + 3);
    if (!isContinuation(b1) || !isContinuation(b2) || !isContinuation(b3)) return 0;
    if (lead == 0xF0 && b1 < 0x90) return 0;   // overlong
    if (lead == 0xF4 && b1 >= 0x90) return 0;  // above U+10FFFF
    scalar = (char32_t(lead & 0x07) << 18) | (char32_t(b1 & 0x3F) << 12) |
             (char32_t(b2 & 0x3F) << 6) | (b3 & 0x3F);
    return 4;
  }
  return 0;
}

// True when every scalar of `text` is simple: one character a scalar (CR LF aside), in NFC.
bool isAllSimple(std::string_view text) {
  std::size_t i = 0;
  const std::size_t size = text.size();
  while (i < size) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    char32_t scalar = 0;
    const std::size_t length = decodeStrict(text, i, scalar);
    if (length == 0 || !isSimpleScalar(scalar)) return false;
    i += length;
  }
  return true;
}

bool isAllASCII(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// One grapheme break iterator per thread, built on first use and reused: building one costs far
// more than a whole short text's segmentation. A nested use (a visitor that segments another
// text) gets a clone of its own.
std::unique_ptr<icu::BreakIterator> makeGraphemeIterator() {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> made(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status)) made.reset();
  return made;
}

struct GraphemeIteratorLease {
  GraphemeIteratorLease() {
    thread_local std::unique_ptr<icu::BreakIterator> shared = makeGraphemeIterator();
    thread_local bool sharedInUse = false;
    if (!sharedInUse && shared) {
      sharedInUse = true;
      inUse = &sharedInUse;
      iterator = shared.get();
    } else {
      own = makeGraphemeIterator();
      iterator = own.get();
    }
  }
  ~GraphemeIteratorLease() {
    if (inUse) *inUse = false;
  }
  GraphemeIteratorLease(const GraphemeIteratorLease&) = delete;
  GraphemeIteratorLease& operator=(const GraphemeIteratorLease&) = delete;

  icu::BreakIterator* iterator = nullptr;
  bool* inUse = nullptr;
  std::unique_ptr<icu::BreakIterator> own;
};

// Calls `boundary` with every character boundary after 0, through ICU.
template <class Visit>
void visitICUBoundaries(std::string_view text, Visit&& boundary) {
  UErrorCode status = U_ZERO_ERROR;
  UText utext = UTEXT_INITIALIZER;
  utext_openUTF8(&utext, text.data(), static_cast<int64_t>(text.size()), &status);
  GraphemeIteratorLease lease;
  if (lease.iterator) lease.iterator->setText(&utext, status);
  if (U_FAILURE(status) || !lease.iterator) {
    utext_close(&utext);
    // Without ICU, fall back to one character a scalar rather than fail.
    std::size_t i = 0;
    while (i < text.size()) {
      decodeScalar(text, i);
      if (!boundary(i)) break;
    }
    return;
  }
  icu::BreakIterator& iterator = *lease.iterator;
  for (int32_t next = iterator.next(); next != icu::BreakIterator::DONE; next = iterator.next()) {
    if (!boundary(static_cast<std::size_t>(next))) break;
  }
  // Detach the iterator from the UText that is about to go away.
  iterator.setText(icu::UnicodeString());
  utext_close(&utext);
}

// Calls `boundary` with every character boundary after 0 (ending with text.size()); stops
// early when it returns false.
template <class Visit>
void visitBoundaries(std::string_view text, Visit&& boundary) {
  if (isAllSimple(text)) {
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size) {
      if (text[i] == '\r' && i + 1 < size && text[i + 1] == '\n') {
        i += 2;
      } else {
        decodeScalar(text, i);
      }
      if (!boundary(i)) return;
    }
    return;
  }
  visitICUBoundaries(text, boundary);
}

const icu::Normalizer2& nfcNormalizer() {
  static const icu::Normalizer2* normalizer = [] {
    UErrorCode status = U_ZERO_ERROR;
    return icu::Normalizer2::getNFCInstance(status);
  }();
  return *normalizer;
}

// Characters both texts start with, as views into `text`: the byte offset in `text` where the
// canonical prefix `prefix` ends, when it does end on a character boundary of `text`.
std::optional<std::size_t> canonicalPrefixEnd(std::string_view text, std::string_view prefix) {
  const std::string normalizedText = nfc(text);
  const std::string normalizedPrefix = nfc(prefix);
  if (normalizedText.compare(0, normalizedPrefix.size(), normalizedPrefix) != 0) {
    return std::nullopt;
  }
  const std::size_t end = normalizedPrefix.size();
  if (end == 0 || end == normalizedText.size()) return end;
  bool onBoundary = false;
  visitBoundaries(normalizedText, [&](std::size_t b) {
    if (b >= end) {
      onBoundary = b == end;
      return false;
    }
    return true;
  });
  if (!onBoundary) return std::nullopt;
  return end;
}

std::string caseMapped(std::string_view text, bool upper) {
  if (isAllASCII(text)) {
    std::string result(text);
    for (char& c : result) {
      if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
  }
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  if (upper) {
    unicode.toUpper(icu::Locale::getRoot());
  } else {
    unicode.toLower(icu::Locale::getRoot());
  }
  std::string result;
  unicode.toUTF8String(result);
  return result;
}

}  // namespace

// MARK: Scalars

bool isValidUTF8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t scalar = 0;
    const std::size_t length = decodeStrict(text, i, scalar);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

char32_t decodeScalar(std::string_view text, std::size_t& offset) {
  if (offset >= text.size()) return kReplacement;
  char32_t scalar = 0;
  const std::size_t length = decodeStrict(text, offset, scalar);
  if (length == 0) {
    ++offset;
    return kReplacement;
  }
  offset += length;
  return scalar;
}

void appendScalar(std::string& text, char32_t scalar) {
  if (scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF)) scalar = kReplacement;
  if (scalar < 0x80) {
    text.push_back(static_cast<char>(scalar));
  } else if (scalar < 0x800) {
    text.push_back(static_cast<char>(0xC0 | (scalar >> 6)));
    text.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
  } else if (scalar < 0x10000) {
    text.push_back(static_cast<char>(0xE0 | (scalar >> 12)));
    text.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
  } else {
    text.push_back(static_cast<char>(0xF0 | (scalar >> 18)));
    text.push_back(static_cast<char>(0x80 | ((scalar >> 12) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
  }
}

std::string fromScalar(char32_t scalar) {
  std::string text;
  appendScalar(text, scalar);
  return text;
}

std::vector<char32_t> scalars(std::string_view text) {
  std::vector<char32_t> result;
  result.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) result.push_back(decodeScalar(text, i));
  return result;
}

std::size_t scalarCount(std::string_view text) {
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    decodeScalar(text, i);
    ++count;
  }
  return count;
}

std::optional<char32_t> firstScalar(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::size_t i = 0;
  return decodeScalar(text, i);
}

// MARK: Characters

std::size_t characterLength(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return 0;
  std::size_t next = offset;
  const char32_t first = decodeScalar(text, next);
  if (first == '\r') return next < text.size() && text[next] == '\n' ? 2 : 1;
  if (first < 0x20 || first == 0x7F) return 1;  // a control stands alone
  if (next >= text.size()) return next - offset;
  if (isSimpleScalar(first)) {
    std::size_t after = next;
    const char32_t second = decodeScalar(text, after);
    if (isSimpleScalar(second)) return next - offset;
  }
  std::size_t length = text.size() - offset;
  visitICUBoundaries(text.substr(offset), [&](std::size_t boundary) {
    length = boundary;
    return false;
  });
  return length;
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
  const std::size_t size = text.size();
  if (isAllASCII(text)) {
    std::size_t count = size;
    for (std::size_t i = 0; i + 1 < size; ++i) {
      if (text[i] == '\r' && text[i + 1] == '\n') --count;
    }
    return count;
  }
  if (isAllSimple(text)) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < size; ++i) {
      const char c = text[i];
      count += !isContinuation(static_cast<unsigned char>(c));
      if (c == '\r' && i + 1 < size && text[i + 1] == '\n') --count;
    }
    return count;
  }
  std::size_t count = 0;
  visitICUBoundaries(text, [&](std::size_t) {
    ++count;
    return true;
  });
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
  const std::size_t total = characterCount(text);
  return count >= total ? text : text.substr(byteOffset(text, total - count));
}

std::string_view dropFirst(std::string_view text, std::size_t count) {
  return text.substr(byteOffset(text, count));
}

std::string_view dropLast(std::string_view text, std::size_t count) {
  const std::size_t total = characterCount(text);
  return count >= total ? std::string_view() : text.substr(0, byteOffset(text, total - count));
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

// MARK: Canonical equivalence

std::string nfc(std::string_view text) {
  if (isAllSimple(text)) return std::string(text);
  std::string repaired;
  if (!isValidUTF8(text)) {
    std::size_t i = 0;
    while (i < text.size()) appendScalar(repaired, decodeScalar(text, i));
    text = repaired;
  }
  UErrorCode status = U_ZERO_ERROR;
  std::string result;
  icu::StringByteSink<std::string> sink(&result, static_cast<int32_t>(text.size()));
  nfcNormalizer().normalizeUTF8(0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())),
                                sink, nullptr, status);
  if (U_FAILURE(status)) return std::string(text);
  return result;
}

bool isNFC(std::string_view text) {
  if (isAllSimple(text)) return true;
  if (!isValidUTF8(text)) return false;
  UErrorCode status = U_ZERO_ERROR;
  const bool normalized = nfcNormalizer().isNormalizedUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), status);
  return U_SUCCESS(status) && normalized;
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
  if (a == b) return true;
  if (isNFC(a) && isNFC(b)) return false;
  return nfc(a) == nfc(b);
}

int canonicalCompare(std::string_view a, std::string_view b) {
  if (isNFC(a) && isNFC(b)) return a.compare(b);
  return nfc(a).compare(nfc(b));
}

std::size_t canonicalHash(std::string_view text) {
  if (isNFC(text)) return std::hash<std::string_view>{}(text);
  return std::hash<std::string>{}(nfc(text));
}

bool hasPrefix(std::string_view text, std::string_view prefix) {
  if (prefix.empty()) return true;
  if (isAllSimple(text) && isAllSimple(prefix)) {
    if (text.compare(0, prefix.size(), prefix) != 0) return false;
    // A CR at the end of the prefix does not split a CR LF of the text.
    return !(prefix.back() == '\r' && text.size() > prefix.size() && text[prefix.size()] == '\n');
  }
  return canonicalPrefixEnd(text, prefix).has_value();
}

bool hasSuffix(std::string_view text, std::string_view suffix) {
  if (suffix.empty()) return true;
  if (isAllSimple(text) && isAllSimple(suffix)) {
    if (suffix.size() > text.size()) return false;
    const std::size_t start = text.size() - suffix.size();
    if (text.compare(start, suffix.size(), suffix) != 0) return false;
    return !(suffix.front() == '\n' && start > 0 && text[start - 1] == '\r');
  }
  const std::string normalizedText = nfc(text);
  const std::string normalizedSuffix = nfc(suffix);
  if (normalizedSuffix.size() > normalizedText.size()) return false;
  const std::size_t start = normalizedText.size() - normalizedSuffix.size();
  if (normalizedText.compare(start, normalizedSuffix.size(), normalizedSuffix) != 0) return false;
  if (start == 0) return true;
  bool onBoundary = false;
  visitBoundaries(normalizedText, [&](std::size_t b) {
    if (b >= start) {
      onBoundary = b == start;
      return false;
    }
    return true;
  });
  return onBoundary;
}

bool contains(std::string_view text, std::string_view needle) {
  if (needle.empty()) return true;
  const bool simple = isAllSimple(text) && isAllSimple(needle);
  const std::string normalizedText = simple ? std::string(text) : nfc(text);
  const std::string normalizedNeedle = simple ? std::string(needle) : nfc(needle);
  if (normalizedText.find(normalizedNeedle) == std::string::npos) return false;
  const std::vector<std::size_t> boundaries = characterBoundaries(normalizedText);
  const auto isBoundary = [&](std::size_t offset) {
    return std::binary_search(boundaries.begin(), boundaries.end(), offset);
  };
  for (std::size_t at = normalizedText.find(normalizedNeedle); at != std::string::npos;
       at = normalizedText.find(normalizedNeedle, at + 1)) {
    if (isBoundary(at) && isBoundary(at + normalizedNeedle.size())) return true;
  }
  return false;
}

// MARK: Case

std::string lowercased(std::string_view text) { return caseMapped(text, false); }

std::string uppercased(std::string_view text) { return caseMapped(text, true); }

// MARK: Character tests

namespace {
bool isSingleScalar(std::string_view character) {
  if (character.empty()) return false;
  std::size_t i = 0;
  decodeScalar(character, i);
  return i == character.size();
}
}  // namespace

bool isLetter(std::string_view character) {
  const auto scalar = firstScalar(character);
  return scalar && isAlphabetic(*scalar);
}

bool isNumber(std::string_view character) {
  const auto scalar = firstScalar(character);
  return scalar && hasNumericType(*scalar);
}

bool isWhitespace(std::string_view character) {
  const auto scalar = firstScalar(character);
  return scalar && isWhiteSpace(*scalar);
}

bool isNewline(std::string_view character) {
  const auto scalar = firstScalar(character);
  if (!scalar) return false;
  switch (*scalar) {
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
    case 0x2028:
    case 0x2029:
      return true;
    default:
      return false;
  }
}

bool isASCII(std::string_view character) {
  if (character == "\r\n") return true;
  return character.size() == 1 && static_cast<unsigned char>(character[0]) < 0x80;
}

bool isUppercase(std::string_view character) {
  if (character.empty()) return false;
  if (isSingleScalar(character) && isUppercaseScalar(*firstScalar(character))) return true;
  return uppercased(character) == character && isCased(character);
}

bool isLowercase(std::string_view character) {
  if (character.empty()) return false;
  if (isSingleScalar(character) && isLowercaseScalar(*firstScalar(character))) return true;
  return lowercased(character) == character && isCased(character);
}

bool isCased(std::string_view character) {
  if (character.empty()) return false;
  if (isSingleScalar(character) && u_hasBinaryProperty(*firstScalar(character), UCHAR_CASED)) {
    return true;
  }
  return uppercased(character) != character || lowercased(character) != character;
}

// MARK: Scalar properties

bool isAlphabetic(char32_t scalar) { return u_hasBinaryProperty(scalar, UCHAR_ALPHABETIC); }
bool isWhiteSpace(char32_t scalar) { return u_hasBinaryProperty(scalar, UCHAR_WHITE_SPACE); }
bool hasNumericType(char32_t scalar) {
  return u_getIntPropertyValue(scalar, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}
bool isIdeographic(char32_t scalar) { return u_hasBinaryProperty(scalar, UCHAR_IDEOGRAPHIC); }
bool isControl(char32_t scalar) { return u_charType(scalar) == U_CONTROL_CHAR; }
bool isEmoji(char32_t scalar) { return u_hasBinaryProperty(scalar, UCHAR_EMOJI); }
bool isEmojiPresentation(char32_t scalar) {
  return u_hasBinaryProperty(scalar, UCHAR_EMOJI_PRESENTATION);
}
bool isUppercaseScalar(char32_t scalar) { return u_hasBinaryProperty(scalar, UCHAR_UPPERCASE); }
bool isLowercaseScalar(char32_t scalar) { return u_hasBinaryProperty(scalar, UCHAR_LOWERCASE); }

// MARK: UTF-16

std::size_t utf16Count(std::string_view text) {
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < text.size()) count += decodeScalar(text, i) > 0xFFFF ? 2 : 1;
  return count;
}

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

std::u16string toUTF16(std::string_view text) {
  std::u16string result;
  result.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char32_t scalar = decodeScalar(text, i);
    if (scalar > 0xFFFF) {
      result.push_back(static_cast<char16_t>(0xD800 + ((scalar - 0x10000) >> 10)));
      result.push_back(static_cast<char16_t>(0xDC00 + ((scalar - 0x10000) & 0x3FF)));
    } else {
      result.push_back(static_cast<char16_t>(scalar));
    }
  }
  return result;
}

std::string fromUTF16(std::u16string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      appendScalar(result, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit < 0xE000) {
      appendScalar(result, kReplacement);
    } else {
      appendScalar(result, unit);
    }
  }
  return result;
}

}  // namespace yorune::text
