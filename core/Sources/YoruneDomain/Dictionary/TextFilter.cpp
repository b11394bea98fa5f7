/*
 * Applies one named filter to a text: `apply` picks the conversion, and the helpers here do the
 * parts that the kana, romaji and number modules do not. The identifier styles share `words` to
 * cut the text and `joined` to put it together again. The number filters share `replacingNumbers`,
 * which finds digit runs and hands their values to a small transform. A transform that returns
 * none leaves its run as written, which is how these filters decline a number without failing.
 */
#include "YoruneDomain/Dictionary/TextFilter.h"

#include "YoruneDomain/Romaji/HepburnRomanizer.h"
#include "YoruneDomain/Script/KanaWidth.h"
#include "YoruneDomain/Support/Text.h"
#include "YoruneDomain/Symbols/NumberForms.h"

namespace yorune {
namespace {

// Only the first character is uppercased. With `lowersRest` "XML" becomes "Xml", as the camel and
// Pascal styles need; without it the rest keeps its case. Empty text gives empty text.
std::string capitalized(std::string_view word, bool lowersRest) {
  const std::optional<std::string_view> first = text::firstCharacter(word);
  if (!first) return {};
  const std::string_view rest = word.substr(first->size());
  return text::uppercased(*first) + (lowersRest ? text::lowercased(rest) : std::string(rest));
}

std::string joined(const std::vector<std::string>& words, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) out += separator;
    out += words[i];
  }
  return out;
}

// A digit-run character: one scalar "0" to "9" or "０" to "９". Returns its value or -1.
int digitValue(std::string_view character) {
  if (character.size() == 1) {
    return character[0] >= '0' && character[0] <= '9' ? character[0] - '0' : -1;
  }
  // U+FF10 to U+FF19 are EF BC 90 to EF BC 99.
  if (character.size() == 3 && character[0] == '\xEF' && character[1] == '\xBC' &&
      character[2] >= '\x90' && character[2] <= '\x99') {
    // The last byte alone carries the digit: "３" is EF BC 93, and 0x93 - 0x90 is 3.
    return static_cast<unsigned char>(character[2]) - 0x90;
  }
  return -1;
}

// Leading zeros are dropped first, so "007" is written as the number 7.
std::optional<std::string> kansuji(std::span<const int> digits) {
  return NumberForms::withUnits(TextFilters::significant(digits), NumberForms::plainNumerals(),
                                "十", false);
}

std::optional<std::string> daiji(std::span<const int> digits) {
  const std::span<const int> value = TextFilters::significant(digits);
  // Zero is declined, so a run of zeros keeps its original digits under this filter.
  if (value.size() == 1 && value[0] == 0) return std::nullopt;
  return NumberForms::withUnits(value, NumberForms::formalNumerals(), "拾", true);
}

// Translates digit by digit with no units, so leading zeros stay: "007" gives three numerals.
std::optional<std::string> kanjiDigits(std::span<const int> digits) {
  std::string out;
  for (const int d : digits) out += NumberForms::plainNumerals()[static_cast<std::size_t>(d)];
  return out;
}

std::optional<std::string> circledNumber(std::span<const int> digits) {
  std::int64_t value = 0;
  // Cannot overflow when called through `replacingNumbers`: it passes at most 16 digits, and
  // 9,999,999,999,999,999 fits 64 bits.
  for (const int d : TextFilters::significant(digits)) value = value * 10 + d;
  return NumberForms::whiteCircled(value);
}

}  // namespace

std::vector<std::string> TextFilters::words(std::string_view text) {
  const std::vector<std::string_view> characters = text::characters(text);
  std::vector<std::string> result;
  std::string current;
  std::string_view last;  // the last character of `current`
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const std::string_view c = characters[i];
    // Only ASCII punctuation separates words; a mark such as "、" stays inside its word.
    const bool ascii = c.size() == 1 && static_cast<unsigned char>(c[0]) < 0x80;
    if (text::isWhitespace(c) || (ascii && !text::isLetter(c) && !text::isNumber(c))) {
      // Pushing only a non-empty word means that leading, trailing and repeated separators produce
      // no empty words.
      if (!current.empty()) result.push_back(std::move(current));
      current.clear();
      continue;
    }
    // `last` is read only while `current` is non-empty, so a character from before a separator
    // never influences a split. "userID2Name" splits before "I" (after a lowercase letter) and
    // before the last "N" (after a number), giving "user", "ID2", "Name".
    if (!current.empty() && text::isUppercase(c)) {
      // The look-ahead finds where an uppercase run ends. In "XMLParser" the "P" follows "L" and
      // precedes "a", so it starts a word, while "M" and "L" do not.
      const bool nextLowercase = i + 1 < characters.size() && text::isLowercase(characters[i + 1]);
      if (text::isLowercase(last) || text::isNumber(last) ||
          (text::isUppercase(last) && nextLowercase)) {
        result.push_back(std::move(current));
        current.clear();
      }
    }
    current += c;
    last = c;
  }
  if (!current.empty()) result.push_back(std::move(current));
  return result;
}

std::string TextFilters::percentEncoded(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // The unsigned byte is needed for the shift below: a negative `char` would give an index
    // outside `hex`.
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                       (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                       byte == '~';
    if (plain) {
      out += c;
    } else {
      // Works on bytes, so one character may become several escapes: "あ" gives "%E3%81%82", and a
      // space gives "%20".
      out += '%';
      out += hex[byte >> 4];
      out += hex[byte & 15];
    }
  }
  return out;
}

// Each input character is looked at once and the output is never scanned again, so the "&" of an
// inserted reference is not escaped a second time.
std::string TextFilters::htmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // The five characters are ASCII, so bytes stand for characters here.
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string TextFilters::base64(std::string_view text) {
  static constexpr char alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((text.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= text.size(); i += 3) {
    // Three bytes form 24 bits, read back as four 6-bit indexes from the top: "Man" gives "TWFu".
    // The casts through `unsigned char` keep bytes above 0x7F from spreading their sign over the
    // group.
    const std::uint32_t group =
        static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) << 16 |
        static_cast<std::uint32_t>(static_cast<unsigned char>(text[i + 1])) << 8 |
        static_cast<unsigned char>(text[i + 2]);
    out += alphabet[group >> 18];
    out += alphabet[(group >> 12) & 63];
    out += alphabet[(group >> 6) & 63];
    out += alphabet[group & 63];
  }
  const std::size_t rest = text.size() - i;
  if (rest > 0) {
    // One or two bytes are left. They sit at the top of the group with zero bits below, and "="
    // fills the missing places: "M" gives "TQ==" and "Ma" gives "TWE=".
    std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) << 16;
    if (rest == 2)
      group |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[i + 1])) << 8;
    out += alphabet[group >> 18];
    out += alphabet[(group >> 12) & 63];
    out += rest == 2 ? alphabet[(group >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Collects digit values until another character or the end of the text closes the run, then writes
// either the replacement or the original bytes. A fraction is kept because its run follows a
// point: with `grouped`, "1234.5678" becomes "1,234.5678".
std::string TextFilters::replacingNumbers(
    std::string_view text,
    FunctionRef<std::optional<std::string>(std::span<const int>)> transform) {
  std::string out;
  out.reserve(text.size() * 2);
  std::vector<int> run;
  std::string_view before;  // the character before the current run
  std::string_view previous;
  std::size_t runStart = 0;
  // `runEnd` is the byte offset just after the run. The original is cut from `text` and not
  // rebuilt from the values, so a declined full-width run stays full-width.
  auto flush = [&](std::size_t runEnd) {
    if (run.empty()) return;
    const std::string_view original = text.substr(runStart, runEnd - runStart);
    std::optional<std::string> replaced;
    if (before != "." && before != "．" && run.size() <= 16) replaced = transform(run);
    if (replaced) {
      out += *replaced;
    } else {
      out += original;
    }
    run.clear();
  };
  std::size_t offset = 0;
  for (const std::string_view c : text::Characters(text)) {
    const int d = digitValue(c);
    if (d >= 0) {
      if (run.empty()) {
        runStart = offset;
        // `previous` is still the character ahead of the run here, and is empty at the start of
        // the text.
        before = previous;
      }
      run.push_back(d);
    } else {
      // The run must be written before the character that ends it, or the output order would
      // change.
      flush(offset);
      out += c;
    }
    previous = c;
    offset += c.size();
  }
  // A run that reaches the end of the text has no following character to close it.
  flush(offset);
  return out;
}

std::span<const int> TextFilters::significant(std::span<const int> digits) {
  // The last digit is never skipped, so "000" leaves a single 0.
  std::size_t first = 0;
  while (first + 1 < digits.size() && digits[first] == 0) ++first;
  return digits.subspan(first);
}

std::optional<std::string> TextFilters::grouped(std::span<const int> digits) {
  if (digits.size() < 4) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const std::size_t remaining = digits.size() - i;
    // A comma goes in where the digits still to come are a multiple of three. For "1234567" that
    // is before "2" (six left) and before "5" (three left). Leading zeros are kept: "0012" becomes
    // "0,012".
    if (i > 0 && remaining % 3 == 0) out += ',';
    out += static_cast<char>('0' + digits[i]);
  }
  return out;
}

std::string apply(TextFilter filter, std::string_view text) {
  using namespace TextFilters;
  switch (filter) {
    case TextFilter::upper:
      return text::uppercased(text);
    case TextFilter::lower:
      return text::lowercased(text);
    case TextFilter::capitalize:
      return capitalized(text, false);
    case TextFilter::katakana:
      return KanaWidth::katakana(text);
    case TextFilter::hiragana:
      return KanaWidth::hiragana(text);
    case TextFilter::halfwidth:
      // Hiragana has no half-width forms in Unicode, so the text is turned into katakana before it
      // is narrowed.
      return KanaWidth::halfwidthKatakana(KanaWidth::katakana(text));
    case TextFilter::fullwidth:
      return KanaWidth::fullwidthASCII(text);
    case TextFilter::ascii:
      return KanaWidth::halfwidthASCII(text);
    case TextFilter::romaji:
      return HepburnRomanizer::romaji(text);
    case TextFilter::snake:
    // Both styles lowercase each word and differ only in the separator: "userName" gives
    // "user_name" or "user-name".
    case TextFilter::kebab: {
      std::vector<std::string> parts = words(text);
      for (std::string& word : parts) word = text::lowercased(word);
      return joined(parts, filter == TextFilter::snake ? "_" : "-");
    }
    case TextFilter::camel:
    case TextFilter::pascal: {
      std::vector<std::string> parts = words(text);
      for (std::size_t i = 0; i < parts.size(); ++i) {
        // Only the first word of the camel style is fully lowercased: "XMLParser" gives
        // "xmlParser" as camel and "XmlParser" as Pascal.
        parts[i] = i == 0 && filter == TextFilter::camel ? text::lowercased(parts[i])
                                                         : capitalized(parts[i], true);
      }
      return joined(parts, "");
    }
    case TextFilter::url:
      return percentEncoded(text);
    case TextFilter::length:
      return std::to_string(text::characterCount(text));
    case TextFilter::kansuji:
      return replacingNumbers(text, [](std::span<const int> digits) { return kansuji(digits); });
    case TextFilter::kanjidigits:
      return replacingNumbers(text,
                              [](std::span<const int> digits) { return kanjiDigits(digits); });
    case TextFilter::daiji:
      return replacingNumbers(text, [](std::span<const int> digits) { return daiji(digits); });
    case TextFilter::comma:
      return replacingNumbers(text, [](std::span<const int> digits) { return grouped(digits); });
    case TextFilter::circled:
      return replacingNumbers(text,
                              [](std::span<const int> digits) { return circledNumber(digits); });
    case TextFilter::html:
      return htmlEscaped(text);
    case TextFilter::base64:
      return base64(text);
  }
  // Reached only for a value outside the enum; the cases above all return.
  return std::string(text);
}

}  // namespace yorune
