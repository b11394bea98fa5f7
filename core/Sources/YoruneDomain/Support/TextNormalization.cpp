#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <unicode/bytestream.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "YoruneDomain/Support/ASCII.h"
#include "YoruneDomain/Support/Text.h"
#include "YoruneDomain/Support/TextDetail.h"

// Canonical equivalence, case mapping and the character and scalar tests.

namespace yorune::text {
namespace {

using detail::isAllSimple;
using detail::isBoundary;
using detail::scalarStartBefore;
using detail::simpleLength;

const icu::Normalizer2& nfcNormalizer() {
  static const icu::Normalizer2* normalizer = [] {
    UErrorCode status = U_ZERO_ERROR;
    return icu::Normalizer2::getNFCInstance(status);
  }();
  return *normalizer;
}

// True when `text` holds only ASCII and the combining diacritical marks U+0300 to U+036F (a
// letter typed with its marks): none of the marks changes when lowercased, and the root locale's
// lowercasing looks at no context around them, so only the ASCII letters change.
bool isASCIIWithDiacriticalMarks(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
      ++at;
      continue;
    }
    if (at + 1 == text.size()) return false;
    const auto trail = static_cast<unsigned char>(text[at + 1]);
    if (!((lead == 0xCC && trail >= 0x80 && trail <= 0xBF) ||
          (lead == 0xCD && trail >= 0x80 && trail <= 0xAF))) {
      return false;
    }
    at += 2;
  }
  return true;
}

// True when lowercasing leaves `text`, well-formed, as it is: no scalar of it changes when
// lowercased (a pictograph, a sign or a mark typed as a key), so the root locale's rules, which map
// each scalar on its own but a capital sigma (which changes), change nothing.
bool isLowercaseInvariant(std::string_view text) {
  if (!isValidUTF8(text)) return false;
  for (std::size_t offset = 0; offset < text.size();) {
    const char32_t scalar = decodeScalar(text, offset);
    if (scalar < 0x80
            ? scalar >= 'A' && scalar <= 'Z'
            : u_hasBinaryProperty(static_cast<UChar32>(scalar), UCHAR_CHANGES_WHEN_LOWERCASED)) {
      return false;
    }
  }
  return true;
}

std::string caseMapped(std::string_view text, bool upper) {
  if (ascii::isASCII(text)) return upper ? ascii::uppercased(text) : ascii::lowercased(text);
  if (!upper && isASCIIWithDiacriticalMarks(text)) return ascii::lowercased(text);
  if (!upper && isLowercaseInvariant(text)) return std::string(text);
  std::string repaired;
  if (!isValidUTF8(text)) {
    repaired = repairedUTF8(text);
    text = repaired;
  }
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  if (upper) {
    unicode.toUpper(icu::Locale::getRoot());
  } else {
    // Each scalar takes its own mapping: the root locale's one context rule, which lowercases a
    // capital sigma at the end of a word to ς, does not apply, so every Σ becomes σ.
    unicode.findAndReplace(icu::UnicodeString(static_cast<UChar32>(0x03A3)),
                           icu::UnicodeString(static_cast<UChar32>(0x03C3)));
    unicode.toLower(icu::Locale::getRoot());
  }
  std::string result;
  unicode.toUTF8String(result);
  return result;
}

bool isSingleScalar(std::string_view character) {
  if (character.empty()) return false;
  std::size_t i = 0;
  decodeScalar(character, i);
  return i == character.size();
}

}  // namespace

// MARK: Canonical equivalence

std::string nfc(std::string_view text) {
  if (isAllSimple(text)) return std::string(text);
  std::string repaired;
  if (!isValidUTF8(text)) {
    repaired = repairedUTF8(text);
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

bool isAllInert(std::string_view text) {
  const icu::Normalizer2& normalizer = nfcNormalizer();
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto size = static_cast<std::int32_t>(text.size());
  for (std::int32_t i = 0; i < size;) {
    UChar32 scalar;
    U8_NEXT(data, i, size, scalar);
    if (scalar < 0 || !normalizer.isInert(scalar)) return false;
  }
  return true;
}

bool isNFC(std::string_view text) {
  // Short texts (member keys, identifiers) are compared as map keys all the time: ASCII ones are
  // answered by a plain byte loop, others (an emoji, a word) a scalar at a time, sooner than by
  // the block scan.
  if (text.size() <= 32 && (ascii::isASCII(text) || isAllInert(text))) return true;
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
  // Two ASCII texts (the usual member keys) are ordered by their bytes, found in one pass.
  const std::size_t common = std::min(a.size(), b.size());
  std::size_t i = 0;
  while (i < common && a[i] == b[i] && static_cast<unsigned char>(a[i]) < 0x80) ++i;
  if (ascii::isASCII(a.substr(i)) && ascii::isASCII(b.substr(i))) {
    if (i < common) {
      return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
  }
  if (isNFC(a) && isNFC(b)) return a.compare(b);
  return nfc(a).compare(nfc(b));
}

std::optional<char32_t> apartScalar(char32_t scalar) {
  if (scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF)) return std::nullopt;
  const auto c = static_cast<UChar32>(scalar);
  switch (u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK)) {
    case U_GCB_EXTEND:
    case U_GCB_ZWJ:
    case U_GCB_REGIONAL_INDICATOR:
      return std::nullopt;
    default:
      break;
  }
  const icu::Normalizer2& normalizer = nfcNormalizer();
  if (!normalizer.hasBoundaryBefore(c) || !normalizer.hasBoundaryAfter(c)) return std::nullopt;
  const std::string normalized = nfc(fromScalar(scalar));
  std::size_t offset = 0;
  const char32_t made = decodeScalar(normalized, offset);
  if (offset != normalized.size()) return std::nullopt;
  return made;
}

std::size_t canonicalHash(std::string_view text) {
  if (isNFC(text)) return std::hash<std::string_view>{}(text);
  return std::hash<std::string>{}(nfc(text));
}

// Under canonical equivalence, the characters of `text` start with those of `prefix` exactly
// when the NFC form of `prefix` starts the NFC form of `text` and ends on one of its boundaries:
// NFC never composes or reorders across a character boundary.
bool hasPrefix(std::string_view text, std::string_view prefix) {
  if (prefix.empty()) return true;
  const std::size_t size = prefix.size();
  // When the part of `text` that `prefix` would cover is simple, and so is the scalar after it,
  // each of its scalars is one character in NFC and the bytes decide.
  if (size <= text.size() && isAllSimple(prefix) && isAllSimple(text.substr(0, size)) &&
      (size == text.size() || simpleLength(text, size) != 0)) {
    if (text.compare(0, size, prefix) != 0) return false;
    // A CR at the end of the prefix does not split a CR LF of the text.
    return !(prefix.back() == '\r' && size < text.size() && text[size] == '\n');
  }
  const std::string normalizedText = nfc(text);
  const std::string normalizedPrefix = nfc(prefix);
  if (normalizedText.compare(0, normalizedPrefix.size(), normalizedPrefix) != 0) return false;
  return isBoundary(normalizedText, normalizedPrefix.size());
}

bool hasSuffix(std::string_view text, std::string_view suffix) {
  if (suffix.empty()) return true;
  const std::size_t size = suffix.size();
  // As for `hasPrefix`, with the scalar before the part `suffix` would cover.
  if (size <= text.size()) {
    const std::size_t start = text.size() - size;
    const std::size_t before = start > 0 ? scalarStartBefore(text, start) : 0;
    if (isAllSimple(suffix) && isAllSimple(text.substr(start)) &&
        (start == 0 || simpleLength(text, before) == start - before)) {
      if (text.compare(start, size, suffix) != 0) return false;
      return !(suffix.front() == '\n' && start > 0 && text[start - 1] == '\r');
    }
  }
  const std::string normalizedText = nfc(text);
  const std::string normalizedSuffix = nfc(suffix);
  if (normalizedSuffix.size() > normalizedText.size()) return false;
  const std::size_t start = normalizedText.size() - normalizedSuffix.size();
  if (normalizedText.compare(start, normalizedSuffix.size(), normalizedSuffix) != 0) return false;
  return isBoundary(normalizedText, start);
}

bool contains(std::string_view text, std::string_view needle) {
  if (needle.empty()) return true;
  if (isAllSimple(text) && isAllSimple(needle)) {
    // Every scalar starts a character here, except the LF of a CR LF.
    const auto splitsCRLF = [&](std::size_t offset) {
      return offset > 0 && offset < text.size() && text[offset - 1] == '\r' && text[offset] == '\n';
    };
    for (std::size_t at = text.find(needle); at != std::string_view::npos;
         at = text.find(needle, at + 1)) {
      if (!splitsCRLF(at) && !splitsCRLF(at + needle.size())) return true;
    }
    return false;
  }
  const std::string normalizedText = nfc(text);
  const std::string normalizedNeedle = nfc(needle);
  std::size_t at = normalizedText.find(normalizedNeedle);
  if (at == std::string::npos) return false;
  const std::vector<std::size_t> boundaries = characterBoundaries(normalizedText);
  const auto onBoundary = [&](std::size_t offset) {
    return std::binary_search(boundaries.begin(), boundaries.end(), offset);
  };
  for (; at != std::string::npos; at = normalizedText.find(normalizedNeedle, at + 1)) {
    if (onBoundary(at) && onBoundary(at + normalizedNeedle.size())) return true;
  }
  return false;
}

// MARK: Case

std::string lowercased(std::string_view text) { return caseMapped(text, false); }

std::string uppercased(std::string_view text) { return caseMapped(text, true); }

void appendLowercaseMapping(char32_t scalar, std::vector<char32_t>& scalars) {
  if (scalar < 0x80) {
    scalars.push_back(scalar >= 'A' && scalar <= 'Z' ? scalar + ('a' - 'A') : scalar);
    return;
  }
  if (!u_hasBinaryProperty(static_cast<UChar32>(scalar), UCHAR_CHANGES_WHEN_LOWERCASED)) {
    scalars.push_back(scalar);
    return;
  }
  // Mapping the scalar alone leaves the context-dependent rules (final sigma, the Lithuanian and
  // Turkic dots) nothing to look at, so only the unconditional full mapping applies.
  UChar source[2];
  int32_t sourceLength = 0;
  U16_APPEND_UNSAFE(source, sourceLength, static_cast<UChar32>(scalar));
  UChar mapped[8];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = u_strToLower(mapped, 8, source, sourceLength, "", &status);
  if (U_FAILURE(status) || length > 8) {
    scalars.push_back(scalar);
    return;
  }
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U16_NEXT_UNSAFE(mapped, i, c);
    scalars.push_back(static_cast<char32_t>(c));
  }
}

std::vector<char32_t> lowercasedScalars(std::string_view text) {
  std::vector<char32_t> result;
  result.reserve(text.size());
  for (std::size_t offset = 0; offset < text.size();) {
    appendLowercaseMapping(decodeScalar(text, offset), result);
  }
  return result;
}

// MARK: Character tests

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

// The three case tests compare as texts do, under canonical equivalence.
bool isUppercase(std::string_view character) {
  if (character.empty()) return false;
  if (isSingleScalar(character) && isUppercaseScalar(*firstScalar(character))) return true;
  return canonicallyEqual(uppercased(character), character) && isCased(character);
}

bool isLowercase(std::string_view character) {
  if (character.empty()) return false;
  if (isSingleScalar(character) && isLowercaseScalar(*firstScalar(character))) return true;
  return canonicallyEqual(lowercased(character), character) && isCased(character);
}

bool isCased(std::string_view character) {
  if (character.empty()) return false;
  if (isSingleScalar(character) && u_hasBinaryProperty(*firstScalar(character), UCHAR_CASED)) {
    return true;
  }
  return !canonicallyEqual(uppercased(character), character) ||
         !canonicallyEqual(lowercased(character), character);
}

// MARK: Scalar properties

bool isAlphabetic(char32_t scalar) { return u_hasBinaryProperty(scalar, UCHAR_ALPHABETIC); }
bool isWhiteSpace(char32_t scalar) { return u_hasBinaryProperty(scalar, UCHAR_WHITE_SPACE); }
bool hasNumericType(char32_t scalar) {
  return u_getIntPropertyValue(scalar, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}
bool isIdeographic(char32_t scalar) { return u_hasBinaryProperty(scalar, UCHAR_IDEOGRAPHIC); }
bool isControl(char32_t scalar) { return u_charType(scalar) == U_CONTROL_CHAR; }
bool isSpaceSeparator(char32_t scalar) { return u_charType(scalar) == U_SPACE_SEPARATOR; }
bool isEmoji(char32_t scalar) { return u_hasBinaryProperty(scalar, UCHAR_EMOJI); }
bool isEmojiPresentation(char32_t scalar) {
  return u_hasBinaryProperty(scalar, UCHAR_EMOJI_PRESENTATION);
}
bool isUppercaseScalar(char32_t scalar) { return u_hasBinaryProperty(scalar, UCHAR_UPPERCASE); }
bool isLowercaseScalar(char32_t scalar) { return u_hasBinaryProperty(scalar, UCHAR_LOWERCASE); }

}  // namespace yorune::text
