#pragma once

// The built-in looks, a colour in its "#RRGGBB" form, and the theme the user designs with its
// contrast check.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/JSONValue.h"

namespace yorune {

enum class ThemePreference {
  automatic,
  indigo,
  indigoNight,
  platinum,
  desk,
  native,
  washi,
  neon,
  terminal,
  nordic,
  contrast,
};

constexpr std::array<std::string_view, 11> caseNames(ThemePreference) {
  return {"automatic", "indigo", "indigoNight", "platinum", "desk",    "native",
          "washi",     "neon",   "terminal",    "nordic",   "contrast"};
}

struct HexColor {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  /// An optional "#" and exactly six ASCII hexadecimal digits in either case; none for anything
  /// else (no sign, no space, no other length).
  static std::optional<HexColor> from(std::string_view text);
  /// Each component: not a number counts as 0; clamped to 0...1, times 255, rounded half away
  /// from zero.
  static HexColor srgb(double red, double green, double blue);

  /// "#" and two uppercase hexadecimal digits per component.
  std::string hex() const;
  /// The WCAG 2 relative luminance, 0...1.
  double relativeLuminance() const;
  /// (lighter + 0.05) / (darker + 0.05): symmetric, 1...21.
  double contrastRatio(const HexColor& other) const;

  /// Written as its `hex`.
  JSONValue encode() const;
  /// Throws `DecodingError` "色は #RRGGBB の形" for a text of another form.
  static HexColor decode(const JSONValue& value);

  bool operator==(const HexColor&) const = default;
};

struct CustomTheme {
  enum class BranchStyle { curved, straight };

  /// A foreground and the background it stands on.
  enum class ContrastPair { text, textMuted, selectionText, correction };

  std::string id;
  std::string name;
  ThemePreference base = ThemePreference::automatic;
  /// The background of `text`, `textMuted` and `correction`.
  HexColor surface;
  HexColor text;
  HexColor textMuted;
  /// The background of `selectionText`.
  HexColor selection;
  HexColor selectionText;
  HexColor correction;
  HexColor line;
  std::optional<std::string> fontName;
  double cornerRadius = 0;
  BranchStyle branchStyle = BranchStyle::curved;

  /// An `id` of 1 to 64 characters, a `name` of 1 to 40, a `cornerRadius` in 0...24 (not NaN)
  /// and no `fontName` or one of 1 to 128. Contrast plays no part.
  bool isValid() const;
  double contrastRatio(ContrastPair pair) const;
  /// The pairs whose ratio is below their minimum, in pair order; a ratio at the minimum passes.
  std::vector<ContrastPair> lowContrastPairs() const;

  /// Decoded whole: every key but "fontName" is required; validity is not checked.
  static CustomTheme decode(const JSONValue& value);
  /// "fontName" only when present.
  JSONValue encode() const;

  bool operator==(const CustomTheme& other) const;
};

constexpr std::array<std::string_view, 2> caseNames(CustomTheme::BranchStyle) {
  return {"curved", "straight"};
}
constexpr std::array<std::string_view, 4> caseNames(CustomTheme::ContrastPair) {
  return {"text", "textMuted", "selectionText", "correction"};
}

/// 4.5 for the text pairs, 3.0 for `correction`, a mark rather than text.
double minimum(CustomTheme::ContrastPair pair);

std::ostream& operator<<(std::ostream& out, ThemePreference theme);
std::ostream& operator<<(std::ostream& out, const HexColor& color);
std::ostream& operator<<(std::ostream& out, CustomTheme::ContrastPair pair);
/// "CustomTheme(base: ..., nameLength: N)"; never the user's texts.
std::ostream& operator<<(std::ostream& out, const CustomTheme& theme);

}  // namespace yorune

template <>
struct std::hash<yorune::HexColor> {
  std::size_t operator()(const yorune::HexColor& color) const {
    return std::hash<std::uint32_t>{}(static_cast<std::uint32_t>(color.red) << 16 |
                                      static_cast<std::uint32_t>(color.green) << 8 | color.blue);
  }
};

template <>
struct std::hash<yorune::CustomTheme> {
  /// Over the fields that equality compares exactly; themes equal under canonical equivalence
  /// of their texts hash alike.
  std::size_t operator()(const yorune::CustomTheme& theme) const;
};
