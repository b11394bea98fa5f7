/*
 * Turns a typed number into other written forms: circled, parenthesized, kanji and Roman.
 * candidates parses the text with digits, then calls forms for each wanted kind and gathers the
 * results without duplicates. The digits stay a list, most significant first, because the kanji
 * writers work digit by digit; the other forms use the integer from value. Where a number has no
 * circled, positional or Roman form the writer returns no value, and forms skips it.
 */
#include "YoruneDomain/Symbols/NumberForms.h"

#include <algorithm>

#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune::NumberForms {
namespace {

constexpr std::array<std::string_view, 10> plainNumeralTable{"〇", "一", "二", "三", "四",
                                                             "五", "六", "七", "八", "九"};
constexpr std::array<std::string_view, 10> formalNumeralTable{"〇", "壱", "弐", "参", "四",
                                                              "五", "六", "七", "八", "九"};
// Indexed by place within a group of four, thousands first. withUnits takes its ten from
// `tenUnit`, so that the formal style can write 拾, and never reads 十 here.
constexpr std::array<std::string_view, 4> smallUnitTable{"千", "百", "十", ""};
constexpr std::array<std::string_view, 4> largeUnitTable{"", "万", "億", "兆"};
// Offsets from Ⅰ: Ⅹ 9, Ⅼ 12, Ⅽ 13, Ⅾ 14, Ⅿ 15.
constexpr std::array<RomanSymbol, 9> romanSymbolTable{{{1000, {15, -1}},
                                                       {900, {13, 15}},
                                                       {500, {14, -1}},
                                                       {400, {13, 14}},
                                                       {100, {13, -1}},
                                                       {90, {9, 13}},
                                                       {50, {12, -1}},
                                                       {40, {9, 12}},
                                                       {10, {9, -1}}}};

// The text of one code point; none for a surrogate or a value beyond Unicode.
std::optional<std::string> scalar(std::uint32_t codePoint) {
  if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return std::nullopt;
  return text::fromScalar(static_cast<char32_t>(codePoint));
}

// The loop has no overflow check: the sixteen digits that the parser allows at most stay below
// 10^16 and fit 64 bits.
std::int64_t value(std::span<const int> digits) {
  std::int64_t n = 0;
  for (const int d : digits) n = n * 10 + d;
  return n;
}

}  // namespace

// ASCII and full-width digits may be mixed, and anything else refuses the whole text. "0" is
// accepted, but "" and "007" are not.
std::optional<std::vector<int>> digits(std::string_view text) {
  std::vector<int> values;
  std::size_t offset = 0;
  while (offset < text.size()) {
    const char32_t c = text::decodeScalar(text, offset);
    if (c >= U'0' && c <= U'9') {
      values.push_back(static_cast<int>(c - U'0'));
    } else if (c >= U'０' && c <= U'９') {
      values.push_back(static_cast<int>(c - U'０'));
    } else {
      return std::nullopt;
    }
    // Sixteen digits make the four groups that largeUnitTable can name. Checking inside the loop
    // stops a long text early.
    if (values.size() > 16) return std::nullopt;
  }
  if (values.empty() || (values.size() > 1 && values.front() == 0)) return std::nullopt;
  return values;
}

// Unicode keeps these characters in separate runs, each with its own base: 20 is U+2473, 21 is
// U+3251 and 36 is U+32B1.
std::optional<std::string> whiteCircled(std::int64_t number) {
  if (number == 0) return scalar(0x24EA);
  if (number >= 1 && number <= 20) return scalar(static_cast<std::uint32_t>(0x245F + number));
  if (number >= 21 && number <= 35) return scalar(static_cast<std::uint32_t>(0x323C + number));
  if (number >= 36 && number <= 50) return scalar(static_cast<std::uint32_t>(0x328D + number));
  return std::nullopt;
}

// 1 to 10 start at U+2776 and 11 to 20 at U+24EB, so the two ranges need separate bases.
std::optional<std::string> blackCircled(std::int64_t number) {
  if (number == 0) return scalar(0x24FF);
  if (number >= 1 && number <= 10) return scalar(static_cast<std::uint32_t>(0x2775 + number));
  if (number >= 11 && number <= 20) return scalar(static_cast<std::uint32_t>(0x24E0 + number));
  return std::nullopt;
}

std::optional<std::string> positional(std::span<const int> digits) {
  // A single digit would repeat what withUnits writes for it.
  if (digits.size() < 2) return std::nullopt;
  std::string out;
  for (const int d : digits) out += plainNumeralTable[static_cast<std::size_t>(d)];
  return out;
}

std::string withUnits(std::span<const int> digits, std::span<const std::string_view> numerals,
                      std::string_view tenUnit, bool writesLeadingOne) {
  if (digits.size() == 1 && digits[0] == 0) return std::string(numerals[0]);
  std::string out;
  // A numeral and a unit for each digit, and a large unit for each group.
  out.reserve(digits.size() * 6 + 12);
  const std::size_t groupCount = (digits.size() + 3) / 4;
  for (std::size_t group = 0; group < groupCount; ++group) {
    // Group 0 is the most significant; the first may hold fewer than four digits.
    const std::size_t fromRight = groupCount - 1 - group;
    // For 12345 the first group ends at 5 - 4 = 1 and holds only the 1; the second spans 1 to 5.
    const std::size_t end = digits.size() - 4 * fromRight;
    const std::size_t begin = end >= 4 ? end - 4 : 0;
    const std::span<const int> part = digits.subspan(begin, end - begin);
    // A group of zeros must not leave its unit behind: 100000000 is 一億, not 一億万.
    if (std::all_of(part.begin(), part.end(), [](int d) { return d == 0; })) continue;
    for (std::size_t i = 0; i < part.size(); ++i) {
      const int d = part[i];
      if (d == 0) continue;
      const std::size_t position = 4 - part.size() + i;  // 0 thousands ... 3 ones
      if (position == 3) {
        out += numerals[static_cast<std::size_t>(d)];
        continue;
      }
      const std::string_view unit = position == 2 ? tenUnit : smallUnitTable[position];
      // The plain style leaves out a 1 before 百 and 十, but before 千 only at the very start: 1100
      // is 千百 and 11000 is 一万一千. The formal style writes it each time, as in 壱千壱百.
      const bool unitAlone = d == 1 && !writesLeadingOne && (position != 0 || out.empty());
      if (!unitAlone) out += numerals[static_cast<std::size_t>(d)];
      out += unit;
    }
    // Only four groups have a unit; longer runs are never passed in.
    if (fromRight < largeUnitTable.size()) out += largeUnitTable[fromRight];
  }
  return out;
}

std::optional<std::string> roman(std::int64_t number, bool uppercase) {
  if (number <= 0 || number >= 4000) return std::nullopt;
  const std::uint32_t base = uppercase ? 0x2160 : 0x2170;
  if (number <= 12) return scalar(base + static_cast<std::uint32_t>(number - 1));
  std::string out;
  // Above 12 the table spells the tens and higher places, and the ones digit is added as one
  // character: 49 leaves 40 for ⅩⅬ, then Ⅸ.
  std::int64_t rest = number - number % 10;
  for (const RomanSymbol& row : romanSymbolTable) {
    while (rest >= row.value) {
      for (const std::int8_t letter : row.letters) {
        // -1 marks a symbol of one letter.
        if (letter >= 0) text::appendScalar(out, static_cast<char32_t>(base + letter));
      }
      rest -= row.value;
    }
  }
  if (number % 10 != 0) text::appendScalar(out, static_cast<char32_t>(base + number % 10 - 1));
  return out;
}

std::vector<std::string> forms(std::span<const int> digits, Kind kind) {
  const std::int64_t n = value(digits);
  std::vector<std::string> texts;
  auto add = [&](std::optional<std::string> text) {
    if (text) texts.push_back(std::move(*text));
  };
  switch (kind) {
    case Kind::circled:
      add(whiteCircled(n));
      add(blackCircled(n));
      break;
    case Kind::parenthesized:
      if (n >= 1 && n <= 20) {
        add(scalar(static_cast<std::uint32_t>(0x2473 + n)));
        add(scalar(static_cast<std::uint32_t>(0x2487 + n)));
      }
      break;
    case Kind::kanji:
      add(positional(digits));
      texts.push_back(withUnits(digits, plainNumeralTable, "十", false));
      // Zero is 〇 in both tables, so the formal form would only repeat the plain one.
      if (!(digits.size() == 1 && digits[0] == 0)) {
        texts.push_back(withUnits(digits, formalNumeralTable, "拾", true));
      }
      break;
    case Kind::roman:
      add(roman(n, true));
      add(roman(n, false));
      break;
  }
  return texts;
}

std::vector<std::string> candidates(std::string_view text, const std::set<Kind>& kinds) {
  if (kinds.empty()) return {};
  const std::optional<std::vector<int>> values = digits(text);
  if (!values) return {};
  std::vector<std::string> texts;
  for (const Kind kind : allCases<Kind>()) {
    if (!kinds.contains(kind)) continue;
    for (std::string& form : forms(*values, kind)) {
      // Plain and formal numerals coincide for 4 to 9, so 5 yields 五 twice; only the first stays,
      // which keeps the order of the forms.
      if (std::find(texts.begin(), texts.end(), form) == texts.end()) {
        texts.push_back(std::move(form));
      }
    }
  }
  return texts;
}

std::span<const std::string_view> plainNumerals() { return plainNumeralTable; }
std::span<const std::string_view> formalNumerals() { return formalNumeralTable; }
std::span<const std::string_view> smallUnits() { return smallUnitTable; }
std::span<const std::string_view> largeUnits() { return largeUnitTable; }
std::span<const RomanSymbol> romanSymbols() { return romanSymbolTable; }

}  // namespace yorune::NumberForms
