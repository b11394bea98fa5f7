/*
 * Decides what text a typed symbol inserts and how commas, periods, hyphens and minus signs behave
 * beside digits and letters. A typed text is first reduced to one ASCII character, which then
 * indexes a table built at compile time; the table gives either a fixed output or a rule whose
 * output comes from the punctuation, bracket or slash style. The functions keep no state: settings
 * and neighbouring text arrive as arguments. Those returning an optional give none when their
 * option is off or the neighbour does not fit, which leaves the choice to the caller.
 */
#include "YoruneDomain/Settings/SymbolTable.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "YoruneDomain/Script/KanaWidth.h"
#include "YoruneDomain/Settings/Settings.h"
#include "YoruneDomain/Settings/TextStyle.h"
#include "YoruneDomain/Support/ASCII.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

namespace {

struct StandardOnlyRow {
  char typed;
  std::string_view output;
};

// The symbols that only the standard profiles turn into their Japanese or fullwidth forms;
// "-", the backslash, digits and letters are not among them.
constexpr std::array standardOnly{
    StandardOnlyRow{'~', "\u301C"},  StandardOnlyRow{'!', "\uFF01"}, StandardOnlyRow{'?', "\uFF1F"},
    StandardOnlyRow{'(', "\uFF08"},  StandardOnlyRow{')', "\uFF09"}, StandardOnlyRow{':', "\uFF1A"},
    StandardOnlyRow{';', "\uFF1B"},  StandardOnlyRow{'{', "\uFF5B"}, StandardOnlyRow{'}', "\uFF5D"},
    StandardOnlyRow{'<', "\uFF1C"},  StandardOnlyRow{'>', "\uFF1E"}, StandardOnlyRow{'"', "\u201D"},
    StandardOnlyRow{'\'', "\u2019"}, StandardOnlyRow{'&', "\uFF06"}, StandardOnlyRow{'%', "\uFF05"},
    StandardOnlyRow{'#', "\uFF03"},  StandardOnlyRow{'$', "\uFF04"}, StandardOnlyRow{'@', "\uFF20"},
    StandardOnlyRow{'*', "\uFF0A"},  StandardOnlyRow{'+', "\uFF0B"}, StandardOnlyRow{'=', "\uFF1D"},
    StandardOnlyRow{'^', "\uFF3E"},  StandardOnlyRow{'_', "\uFF3F"}, StandardOnlyRow{'|', "\uFF5C"},
    StandardOnlyRow{'`', "\uFF40"},
};
// The array takes its size from the rows, so adding or dropping one stops the build until this
// count is changed too.
static_assert(standardOnly.size() == 25);

// What each ASCII byte becomes, made at compile time, so that one load sorts a typed character.
enum class ByteRule : std::uint8_t { asTyped, comma, period, open, close, slash, standardOnly };

struct ByteSlot {
  ByteRule rule = ByteRule::asTyped;
  std::string_view output;
};

// Characters without a rule keep the default `asTyped` and an empty output. Only `standardOnly`
// slots carry an output; the other rules depend on settings known at run time.
constexpr std::array<ByteSlot, 128> byteSlots = [] {
  std::array<ByteSlot, 128> slots{};
  slots[','].rule = ByteRule::comma;
  slots['.'].rule = ByteRule::period;
  slots['['].rule = ByteRule::open;
  slots[']'].rule = ByteRule::close;
  slots['/'].rule = ByteRule::slash;
  for (const StandardOnlyRow& row : standardOnly) {
    // `char` may be signed, so the index goes through `unsigned char`. The view refers to a string
    // literal and stays valid for the whole run.
    slots[static_cast<unsigned char>(row.typed)] = {ByteRule::standardOnly, row.output};
  }
  return slots;
}();

// Both widths are listed because the half-width profiles insert "?" and "!" as typed.
constexpr std::array<std::string_view, 4> sentenceEndMarks{"\uFF1F", "\uFF01", "?", "!"};

constexpr std::string_view fullwidthHyphenMinus = "\uFF0D";

// A text of more than one byte that is canonically one ASCII character: a few non-ASCII
// scalars (U+037E, U+1FEF) decompose to an ASCII symbol and are then that symbol.
[[gnu::noinline]] std::optional<char> decomposedASCIISymbol(std::string_view text) {
  // A simple text is already in NFC, and its only one-byte form is itself.
  if (text.empty() || text::isSimpleText(text)) return std::nullopt;
  const std::string normalized = text::nfc(text);
  // U+037E, two bytes in UTF-8, normalises to the single byte ";" and passes; a kana stays several
  // bytes long and gives none.
  if (normalized.size() == 1 && static_cast<unsigned char>(normalized.front()) < 0x80) {
    return normalized.front();
  }
  return std::nullopt;
}

// The one ASCII character that `text` is, canonically.
std::optional<char> asciiSymbol(std::string_view text) {
  if (text.size() != 1) return decomposedASCIISymbol(text);
  // A lone byte from 0x80 up is not a character in UTF-8, so it gives none. Every result is thus
  // below 0x80, which `text` relies on to index its 128 slots.
  if (static_cast<unsigned char>(text.front()) < 0x80) return text.front();
  return std::nullopt;
}

// The single scalar of `text`; none for an empty text or one of several scalars.
std::optional<char32_t> onlyScalar(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::size_t offset = 0;
  const char32_t scalar = text::decodeScalar(text, offset);
  // Decoding moves `offset` past the first scalar; bytes left over mean a second one. For "12" the
  // offset stops at 1 of 2, so the result is none.
  if (offset != text.size()) return std::nullopt;
  return scalar;
}

constexpr bool isFullwidthDigit(char32_t c) { return c >= 0xFF10 && c <= 0xFF19; }

// Takes exactly one digit: "5" is halfwidth, "５" fullwidth, while "15", a letter or an empty text
// gives none.
std::optional<CharacterWidth> digitWidth(std::string_view text) {
  const std::optional<char32_t> scalar = onlyScalar(text);
  if (!scalar) return std::nullopt;
  if (ascii::isDigit(*scalar)) return CharacterWidth::halfwidth;
  if (isFullwidthDigit(*scalar)) return CharacterWidth::fullwidth;
  return std::nullopt;
}

// Under `toutenPeriod` this accepts "、" and "．" but not "。", which belongs to another style.
bool isStyleMark(std::string_view text, PunctuationStyle style) {
  return text::canonicallyEqual(text, comma(style)) || text::canonicallyEqual(text, period(style));
}

}  // namespace

// Works in two passes: the first settles what is the same under every profile, the second runs
// only for profiles that take Japanese symbols. A typed "?" has the rule `standardOnly`, so it
// leaves the first switch and becomes "？" in the second, or stays "?" under a half-width profile.
std::string SymbolTable::text(std::string_view typed, AppProfile profile,
                              const Settings& settings) {
  const std::optional<char> symbol = asciiSymbol(typed);
  if (!symbol) return std::string(typed);
  const ByteSlot& slot = byteSlots[static_cast<unsigned char>(*symbol)];
  switch (slot.rule) {
    case ByteRule::asTyped:
      // Returns the text as given, not the symbol found: the Kelvin sign U+212A counts as "K" for
      // the lookup but comes back as U+212A.
      return std::string(typed);
    case ByteRule::comma:
      return std::string(comma(settings.punctuation));
    case ByteRule::period:
      return std::string(period(settings.punctuation));
    case ByteRule::open:
    case ByteRule::close:
    case ByteRule::slash:
    case ByteRule::standardOnly:
      break;
  }
  // Only the comma and period follow the style everywhere; the half-width profiles keep the
  // other symbols as typed.
  if (prefersHalfwidthSymbols(profile)) return std::string(typed);
  switch (slot.rule) {
    case ByteRule::open:
      return std::string(open(settings.brackets));
    case ByteRule::close:
      return std::string(close(settings.brackets));
    case ByteRule::slash:
      return std::string(slashText(settings.slash));
    case ByteRule::standardOnly:
      return std::string(slot.output);
    // These rules have already returned from the first switch; they are listed so that the switch
    // names every rule.
    case ByteRule::asTyped:
    case ByteRule::comma:
    case ByteRule::period:
      break;
  }
  return std::string(typed);
}

bool SymbolTable::isPunctuation(std::string_view text, const Settings& settings) {
  return isStyleMark(text, settings.punctuation);
}

bool SymbolTable::commitsComposition(std::string_view inserted, const Settings& settings) {
  // With `punctuationCommits` off, a comma or period falls through to the marks below, matches
  // none of them and does not commit.
  if (settings.punctuationCommits && isStyleMark(inserted, settings.punctuation)) return true;
  if (!settings.questionExclamationCommits) return false;
  for (std::string_view mark : sentenceEndMarks) {
    if (text::canonicallyEqual(inserted, mark)) return true;
  }
  return false;
}

std::optional<std::string> SymbolTable::numberSeparator(std::string_view mark,
                                                        std::optional<std::string_view> preceding,
                                                        const Settings& settings) {
  if (!settings.numberSeparators || !preceding) return std::nullopt;
  const std::optional<char> symbol = asciiSymbol(mark);
  // An empty optional differs from both characters, so this also turns away marks that are not
  // ASCII. Past this line `symbol` holds a value and may be dereferenced.
  if (symbol != '.' && symbol != ',') return std::nullopt;
  const std::optional<CharacterWidth> width = digitWidth(*preceding);
  if (!width) return std::nullopt;
  switch (*width) {
    case CharacterWidth::halfwidth:
      // The punctuation style plays no part here: "." after "3" stays "." even where `text` would
      // give "。".
      return std::string(mark);
    case CharacterWidth::fullwidth:
      // The one-character view points into the local `symbol`, which outlives the call. After "３"
      // a "," becomes "，".
      return KanaWidth::fullwidthASCII(std::string_view(&*symbol, 1));
  }
  return std::nullopt;
}

std::optional<std::string> SymbolTable::hyphen(std::optional<std::string_view> preceding,
                                               const Settings& settings) {
  if (!settings.alphanumericHyphen || !preceding) return std::nullopt;
  const std::optional<char32_t> scalar = onlyScalar(*preceding);
  if (!scalar) return std::nullopt;
  // ASCII is settled completely in this branch, so a space or symbol before the hyphen gives none
  // and the fullwidth ranges below are not tried.
  if (*scalar < 0x80) {
    if (ascii::isAlphanumeric(*scalar)) return std::string("-");
    return std::nullopt;
  }
  // U+FF21 to U+FF3A are the fullwidth capitals and U+FF41 to U+FF5A the small letters. The
  // symbols between the two ranges, such as "［" at U+FF3B, must stay out.
  const bool fullwidthCapital = *scalar >= 0xFF21 && *scalar <= 0xFF3A;
  const bool fullwidthSmall = *scalar >= 0xFF41 && *scalar <= 0xFF5A;
  if (fullwidthCapital || fullwidthSmall || isFullwidthDigit(*scalar)) {
    return std::string(fullwidthHyphenMinus);
  }
  return std::nullopt;
}

// Looks at the text after the hyphen where `hyphen` looks at the text before it, and accepts
// digits only: "5" gives "-", "５" gives U+FF0D, and "a" gives none although `hyphen` accepts it.
std::optional<std::string> SymbolTable::sign(std::string_view following, const Settings& settings) {
  if (!settings.alphanumericHyphen) return std::nullopt;
  const std::optional<CharacterWidth> width = digitWidth(following);
  if (!width) return std::nullopt;
  switch (*width) {
    case CharacterWidth::halfwidth:
      return std::string("-");
    case CharacterWidth::fullwidth:
      return std::string(fullwidthHyphenMinus);
  }
  return std::nullopt;
}

}  // namespace yorune
