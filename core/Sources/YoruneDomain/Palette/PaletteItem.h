#pragma once

// One item of the emoji, symbol and kaomoji palette, with the enumerations that describe it.

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

/// A set of texts under canonical equivalence, as the palette's rankings and history hold them.
using PaletteTextSet = std::unordered_set<std::string, text::CanonicalHash, text::CanonicalEqual>;
/// A map from texts under canonical equivalence.
template <class Value>
using PaletteTextMap =
    std::unordered_map<std::string, Value, text::CanonicalHash, text::CanonicalEqual>;

/// The size of an item's cell in the palette grid; stored by case name.
enum class PaletteCellShape { square, wide };

constexpr std::array<std::string_view, 2> caseNames(PaletteCellShape) { return {"square", "wide"}; }

/// A skin tone; stored by case name.
enum class SkinTone { none, light, mediumLight, medium, mediumDark, dark };

constexpr std::array<std::string_view, 6> caseNames(SkinTone) {
  return {"none", "light", "mediumLight", "medium", "mediumDark", "dark"};
}

/// The five tones an item's variants come in, in the order of its `skinTones` (no `none`).
inline constexpr std::array<SkinTone, 5> skinToneAllTones{
    SkinTone::light, SkinTone::mediumLight, SkinTone::medium, SkinTone::mediumDark, SkinTone::dark};

/// The Unicode emoji version an item first appeared in, ordered by major, then minor.
struct EmojiVersion {
  std::int64_t major = 0;
  std::int64_t minor = 0;

  /// Reads "major.minor": exactly two parts, each a whole signed decimal 64-bit number ("+" or
  /// "-" then digits only) that is not negative, so "07.02" is 7.2 and "-0.0" is 0.0. None for
  /// one or three parts, an empty part, a letter, a space, a negative part or an overflow.
  static std::optional<EmojiVersion> from(std::string_view text);

  /// The newest version that a Windows build displays: the last row of
  /// `DefaultSettings::windowsEmojiVersions` whose build is at most `build`; 12.0 below every row.
  static EmojiVersion supportedOnWindows(std::int64_t build);

  /// "15.1".
  std::string description() const;

  auto operator<=>(const EmojiVersion&) const = default;
  bool operator==(const EmojiVersion&) const = default;
};

std::ostream& operator<<(std::ostream& out, const EmojiVersion& version);

/// The palette's sections and tabs in display order: nine of emoji, ten of symbols, eight of
/// kaomoji; stored by case name.
enum class PaletteCategory {
  smileys,
  people,
  nature,
  food,
  travel,
  activities,
  objects,
  symbols,
  flags,
  punctuation,
  brackets,
  arrows,
  math,
  letters,
  units,
  enclosed,
  shapes,
  lines,
  misc,
  joy,
  sorrow,
  sweat,
  anger,
  surprise,
  greeting,
  animals,
  otherFaces,
};

constexpr std::array<std::string_view, 27> caseNames(PaletteCategory) {
  return {"smileys", "people",   "nature",      "food",     "travel",  "activities", "objects",
          "symbols", "flags",    "punctuation", "brackets", "arrows",  "math",       "letters",
          "units",   "enclosed", "shapes",      "lines",    "misc",    "joy",        "sorrow",
          "sweat",   "anger",    "surprise",    "greeting", "animals", "otherFaces"};
}

struct PaletteItem {
  /// What a palette item is; stored by case name.
  enum class Kind { emoji, symbol, kaomoji };
  /// Where an item's Japanese name comes from; stored by case name.
  enum class NameSource { cldr, yorune };

  Kind kind = Kind::emoji;
  /// Its `kind` equals the item's kind in a read catalog.
  PaletteCategory category = PaletteCategory::smileys;
  /// What is inserted; never empty in a read catalog.
  std::string text{};
  std::optional<EmojiVersion> version{};
  std::string japaneseName{};
  /// The reading of the Japanese name in kana.
  std::string nameReading{};
  std::string englishName{};
  /// Further kana readings the item is found by.
  std::vector<std::string> readings{};
  /// Search keywords, Latin or Japanese.
  std::vector<std::string> keywords{};
  /// Shortcodes without colons.
  std::vector<std::string> shortcodes{};
  /// Empty, or the five variants in `skinToneAllTones` order.
  std::vector<std::string> skinTones{};
  std::optional<NameSource> nameSource{};

  bool hasSkinTones() const { return !skinTones.empty(); }

  /// The variant for a tone; `text` for `none` and for a tone the item has no variant of.
  const std::string& textFor(SkinTone skinTone) const;

  /// Every field equal, texts under canonical equivalence.
  bool operator==(const PaletteItem& other) const;
};

/// "PaletteItem(kind: emoji, length: 1)": the kind and the text's length, never the text.
std::ostream& operator<<(std::ostream& out, const PaletteItem& item);

constexpr std::array<std::string_view, 3> caseNames(PaletteItem::Kind) {
  return {"emoji", "symbol", "kaomoji"};
}

constexpr std::array<std::string_view, 2> caseNames(PaletteItem::NameSource) {
  return {"cldr", "yorune"};
}

/// `wide` for kaomoji, `square` for emoji and symbols.
constexpr PaletteCellShape cellShape(PaletteItem::Kind kind) {
  switch (kind) {
    case PaletteItem::Kind::emoji:
    case PaletteItem::Kind::symbol:
      return PaletteCellShape::square;
    case PaletteItem::Kind::kaomoji:
      return PaletteCellShape::wide;
  }
  return PaletteCellShape::square;
}

/// The kind of item the category holds.
PaletteItem::Kind kind(PaletteCategory category);
/// The Japanese section title.
std::string_view title(PaletteCategory category);
/// The short text on the category's tab.
std::string_view symbol(PaletteCategory category);

namespace DefaultSettings {

/// A Windows build and the newest emoji version it displays.
struct WindowsEmojiVersion {
  std::int64_t build = 0;
  EmojiVersion version{};

  bool operator==(const WindowsEmojiVersion&) const = default;
};

/// Ascending by build.
inline constexpr std::array<WindowsEmojiVersion, 4> windowsEmojiVersions{{
    {0, {12, 0}},
    {22000, {13, 1}},
    {22621, {15, 0}},
    {26100, {16, 0}},
}};

}  // namespace DefaultSettings

}  // namespace yorune

template <>
struct std::hash<yorune::EmojiVersion> {
  std::size_t operator()(const yorune::EmojiVersion& version) const noexcept;
};

/// Canonically equivalent texts hash alike, matching the item's equality.
template <>
struct std::hash<yorune::PaletteItem> {
  std::size_t operator()(const yorune::PaletteItem& item) const noexcept;
};
