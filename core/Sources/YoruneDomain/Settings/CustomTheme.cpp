/*
 * Parses, prints and measures "#RRGGBB" colours, and on top of them decodes, checks, compares and
 * hashes the theme a user designs. Decoding does not judge the theme: lengths and corner radius
 * are tested by `isValid`, and readability by `lowContrastPairs`, each called separately. For
 * contrast, colour bytes become linear light, then a luminance, then a ratio that is held against
 * the minimum of its pair. Equality and hash both take texts by canonical equivalence, so a change
 * to one needs the matching change in the other.
 */
#include "YoruneDomain/Settings/CustomTheme.h"

#include <algorithm>
#include <cmath>

#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Decoding.h"
#include "YoruneDomain/Support/HashCombine.h"
#include "YoruneDomain/Support/NumberFormat.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

namespace {

// The failure message when a JSON string is not a colour that `HexColor::from` accepts.
constexpr std::string_view kColorForm = "色は #RRGGBB の形";

// By hand rather than through a number parser, which would take a sign or leading spaces.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Negative, so it cannot be mistaken for a digit value of 0 to 15; `HexColor::from` tests for
  // it.
  return -1;
}

// NaN is replaced first because clamping lets it through and converting it to an integer is
// undefined. Infinities clamp to 0 or 255, and 0.5 gives 127.5, which rounds to 128.
std::uint8_t component(double value) {
  if (std::isnan(value)) value = 0;
  return static_cast<std::uint8_t>(std::round(std::clamp(value, 0.0, 1.0) * 255.0));
}

double linear(std::uint8_t component) {
  const double s = component / 255.0;
  return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

// Both bounds are inclusive and count characters, not bytes. An empty text passes only when the
// minimum allows zero.
bool hasLength(std::string_view text, std::int64_t minimum, std::int64_t maximum) {
  if (text.empty()) return minimum <= 0;
  const auto count = text::count(text);
  return count >= minimum && count <= maximum;
}

}  // namespace

std::optional<HexColor> HexColor::from(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  // Counts bytes, after at most one "#" is dropped. Two three-byte kana also make 6, but their
  // bytes then fail the digit test, as does the second "#" of "##12345".
  if (text.size() != 6) return std::nullopt;
  int digits[6];
  for (std::size_t i = 0; i < 6; ++i) {
    digits[i] = hexDigit(text[i]);
    if (digits[i] < 0) return std::nullopt;
  }
  // Each pair is high digit, then low digit: "1F" gives 1 * 16 + 15 = 31. The largest, "FF", gives
  // 255, so the casts lose nothing.
  return HexColor{static_cast<std::uint8_t>(digits[0] * 16 + digits[1]),
                  static_cast<std::uint8_t>(digits[2] * 16 + digits[3]),
                  static_cast<std::uint8_t>(digits[4] * 16 + digits[5])};
}

HexColor HexColor::srgb(double red, double green, double blue) {
  return HexColor{component(red), component(green), component(blue)};
}

std::string HexColor::hex() const {
  constexpr char digits[] = "0123456789ABCDEF";
  std::string text = "#";
  for (std::uint8_t c : {red, green, blue}) {
    // The high four bits come first, matching the order `from` reads, so the text parses back to
    // the same colour.
    text.push_back(digits[c >> 4]);
    text.push_back(digits[c & 0x0F]);
  }
  return text;
}

double HexColor::relativeLuminance() const {
  // The weights add up to 1, so black gives 0 and white gives 1.
  return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}

double HexColor::contrastRatio(const HexColor& other) const {
  const double a = relativeLuminance();
  const double b = other.relativeLuminance();
  // Taking the larger luminance as the numerator makes the order of the colours irrelevant. White
  // against black gives 1.05 / 0.05 = 21, equal colours give 1, and the added 0.05 keeps the
  // divisor above zero.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

JSONValue HexColor::encode() const { return JSONValue::string(hex()); }

HexColor HexColor::decode(const JSONValue& value) {
  const auto color = from(decoding::string(value));
  // `fail` throws, so the dereference below is reached only with a colour.
  if (!color) decoding::fail(std::string(kColorForm));
  return *color;
}

double minimum(CustomTheme::ContrastPair pair) {
  switch (pair) {
    case CustomTheme::ContrastPair::text:
    case CustomTheme::ContrastPair::textMuted:
    case CustomTheme::ContrastPair::selectionText:
      return DefaultSettings::minimumTextContrast;
    case CustomTheme::ContrastPair::correction:
      return DefaultSettings::minimumMarkContrast;
  }
  // A value outside the enumerators gets the stricter text minimum.
  return DefaultSettings::minimumTextContrast;
}

// An absent font name passes, but a present and empty one fails, because its minimum length is 1.
bool CustomTheme::isValid() const {
  return hasLength(id, 1, DefaultSettings::maximumThemeIdentifierLength) &&
         hasLength(name, 1, DefaultSettings::maximumThemeNameLength) &&
         // The range test alone would let NaN through: it compares by "not less than".
         !std::isnan(cornerRadius) &&
         DefaultSettings::customThemeCornerRadiusRange.contains(cornerRadius) &&
         (!fontName || hasLength(*fontName, 1, DefaultSettings::maximumThemeFontNameLength));
}

// Only `selectionText` is measured against `selection`; the other pairs stand on `surface`.
double CustomTheme::contrastRatio(ContrastPair pair) const {
  switch (pair) {
    case ContrastPair::text:
      return text.contrastRatio(surface);
    case ContrastPair::textMuted:
      return textMuted.contrastRatio(surface);
    case ContrastPair::selectionText:
      return selectionText.contrastRatio(selection);
    case ContrastPair::correction:
      return correction.contrastRatio(surface);
  }
  // The lowest ratio there is, so an unlisted pair would count as too low rather than pass.
  return 1;
}

std::vector<CustomTheme::ContrastPair> CustomTheme::lowContrastPairs() const {
  std::vector<ContrastPair> pairs;
  // `line` belongs to no pair, so its contrast is never reported here.
  for (ContrastPair pair : allCases<ContrastPair>()) {
    if (contrastRatio(pair) < minimum(pair)) pairs.push_back(pair);
  }
  return pairs;
}

CustomTheme CustomTheme::decode(const JSONValue& value) {
  const decoding::Record record(value);
  // Braced initialization evaluates its fields from top to bottom, so the first field that throws
  // decides which error the caller sees. Call `isValid` on the result before relying on its
  // limits.
  return CustomTheme{
      .id = record.string("id"),
      .name = record.string("name"),
      .base = record.enumeration<ThemePreference>("base", "ThemePreference"),
      .surface = record.decode("surface", HexColor::decode),
      .text = record.decode("text", HexColor::decode),
      .textMuted = record.decode("textMuted", HexColor::decode),
      .selection = record.decode("selection", HexColor::decode),
      .selectionText = record.decode("selectionText", HexColor::decode),
      .correction = record.decode("correction", HexColor::decode),
      .line = record.decode("line", HexColor::decode),
      .fontName = record.optionalString("fontName"),
      .cornerRadius = record.number("cornerRadius"),
      .branchStyle = record.enumeration<BranchStyle>("branchStyle", "BranchStyle"),
  };
}

// The keys must stay the same as those `decode` reads, or a saved theme will not load again.
JSONValue CustomTheme::encode() const {
  return decoding::ObjectBuilder()
      .set("id", id)
      .set("name", name)
      .set("base", base)
      .set("surface", surface.encode())
      .set("text", text.encode())
      .set("textMuted", textMuted.encode())
      .set("selection", selection.encode())
      .set("selectionText", selectionText.encode())
      .set("correction", correction.encode())
      .set("line", line.encode())
      .setIfPresent("fontName", fontName)
      .set("cornerRadius", cornerRadius)
      .set("branchStyle", branchStyle)
      .build();
}

bool CustomTheme::operator==(const CustomTheme& other) const {
  // Presence is compared first, so both names are dereferenced only when both exist.
  const bool sameFont = fontName.has_value() == other.fontName.has_value() &&
                        (!fontName || text::canonicallyEqual(*fontName, *other.fontName));
  // Texts that differ only in Unicode composition, such as "é" as one scalar or as "e" with a
  // combining accent, count as equal. A NaN `cornerRadius` makes a theme unequal even to itself.
  return text::canonicallyEqual(id, other.id) && text::canonicallyEqual(name, other.name) &&
         base == other.base && surface == other.surface && text == other.text &&
         textMuted == other.textMuted && selection == other.selection &&
         selectionText == other.selectionText && correction == other.correction &&
         line == other.line && sameFont && cornerRadius == other.cornerRadius &&
         branchStyle == other.branchStyle;
}

std::ostream& operator<<(std::ostream& out, ThemePreference theme) { return out << name(theme); }

std::ostream& operator<<(std::ostream& out, const HexColor& color) {
  return out << "HexColor(" << color.hex() << ")";
}

std::ostream& operator<<(std::ostream& out, CustomTheme::ContrastPair pair) {
  return out << name(pair);
}

std::ostream& operator<<(std::ostream& out, const CustomTheme& theme) {
  // The name appears only as its length, and the id and font name are left out, to keep the user's
  // texts out of the output.
  return out << "CustomTheme(base: " << name(theme.base)
             << ", nameLength: " << text::characterCount(theme.name)
             << ", cornerRadius: " << swiftDescription(theme.cornerRadius) << ")";
}

}  // namespace yorune

std::size_t std::hash<yorune::CustomTheme>::operator()(const yorune::CustomTheme& theme) const {
  // The texts go through the canonical hash because equality ignores how they are composed;
  // hashing raw bytes would give equal themes different hashes.
  std::size_t seed = yorune::text::canonicalHash(theme.id);
  const auto mix = [&seed](std::size_t value) { yorune::hashCombine(seed, value); };
  mix(yorune::text::canonicalHash(theme.name));
  mix(static_cast<std::size_t>(theme.base));
  for (const auto& color : {theme.surface, theme.text, theme.textMuted, theme.selection,
                            theme.selectionText, theme.correction, theme.line}) {
    mix(std::hash<yorune::HexColor>{}(color));
  }
  // An absent font mixes 0; adding 1 keeps a font whose hash is 0 apart from it.
  mix(theme.fontName ? yorune::text::canonicalHash(*theme.fontName) + 1 : 0);
  // 0.0 and -0.0 are equal and must hash alike.
  mix(std::hash<double>{}(theme.cornerRadius == 0 ? 0.0 : theme.cornerRadius));
  mix(static_cast<std::size_t>(theme.branchStyle));
  return seed;
}
