/*
 * Checks custom themes from single colours up to the whole record. Colours are read from hex text
 * or sRGB components, and their luminance gives the contrast ratios that decide which pairs of a
 * theme are reported as too weak. The theme tests start from sampleTheme(), change a copy and look
 * at the contrast list, the validity or the JSON form. These three are separate: a low-contrast
 * theme is still valid, and an invalid one still decodes.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "YoruneDomain/Settings/CustomTheme.h"
#include "YoruneDomain/Support/Enumeration.h"

#include "Support/DecodingAssertions.h"

namespace yorune {
namespace {

using Pair = CustomTheme::ContrastPair;

const HexColor kWhite{255, 255, 255};
const HexColor kBlack{0, 0, 0};

TEST(HexColorTests, ReadsOnlyTheSixDigitForm) {
  struct Case {
    std::string_view text;
    std::optional<HexColor> color;
  };
  const Case cases[] = {
      {"#1a2B3c", HexColor{0x1A, 0x2B, 0x3C}},
      {"1a2B3c", HexColor{0x1A, 0x2B, 0x3C}},
      {"#FFFFFF", kWhite},
      {"#123", std::nullopt},
      {"#1234567", std::nullopt},
      {"##123456", std::nullopt},
      {"#12345G", std::nullopt},
      {"+12345", std::nullopt},
      {"-12345", std::nullopt},
      {" 12345", std::nullopt},
      {"0x1234", std::nullopt},
      {"", std::nullopt},
      {"#", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HexColor::from(c.text), c.color);
  }
  EXPECT_EQ((HexColor{0x1A, 0x2B, 0x3C}.hex()), "#1A2B3C");
  // These values cover the step from digit 9 to A and from one hex digit to two, where a missing
  // leading zero would show: 10 has to come out as 0A, or from() would reject the shortened text.
  for (int value : {0, 9, 10, 15, 16, 255}) {
    const HexColor color{static_cast<std::uint8_t>(value), 0, static_cast<std::uint8_t>(value)};
    EXPECT_EQ(HexColor::from(color.hex()), color);
  }
}

TEST(HexColorTests, FromSRGBComponents) {
  // Components are limited to 0 through 1 and then scaled: 0.5 × 255 = 127.5 rounds to 128, 1.2
  // becomes 255 and -0.3 becomes 0.
  EXPECT_EQ(HexColor::srgb(0.5, 1.2, -0.3), (HexColor{128, 255, 0}));
  // NaN compares false with both limits, so ordinary clamping would let it through; the expected
  // result is 0.
  EXPECT_EQ(HexColor::srgb(std::numeric_limits<double>::quiet_NaN(), 1, 0), (HexColor{0, 255, 0}));
  // 0.5 / 255 lands on a half and rounds away from zero.
  EXPECT_EQ(HexColor::srgb(0.5 / 255, 0, 0), (HexColor{1, 0, 0}));
}

TEST(HexColorTests, ContrastRatio) {
  // The ratio is (lighter + 0.05) / (darker + 0.05), so black and white give 1.05 / 0.05 = 21 in
  // either order.
  EXPECT_DOUBLE_EQ(kBlack.contrastRatio(kWhite), 21.0);
  EXPECT_DOUBLE_EQ(kWhite.contrastRatio(kBlack), 21.0);
  const HexColor grey{0x77, 0x77, 0x77};
  EXPECT_EQ(grey.contrastRatio(grey), 1.0);
  // The exact formula: ((0x77/255 + 0.055) / 1.055)^2.4.
  const double s = 0x77 / 255.0;
  EXPECT_EQ(grey.relativeLuminance(), 0.2126 * std::pow((s + 0.055) / 1.055, 2.4) +
                                          0.7152 * std::pow((s + 0.055) / 1.055, 2.4) +
                                          0.0722 * std::pow((s + 0.055) / 1.055, 2.4));
  // Dark channels use the linear part of the curve: 10 / 255 is about 0.039, below the point where
  // the power formula takes over. The three weights add up to 1, so the luminance of a grey equals
  // that of one channel.
  EXPECT_EQ((HexColor{10, 10, 10}.relativeLuminance()), 10 / 255.0 / 12.92);
}

// A valid theme whose two greys sit on the last passing step against the white surface: 0x76 for
// muted text and 0x94 for the correction. The contrast tests rely on these exact values, so
// changing a colour here moves their boundaries.
CustomTheme sampleTheme() {
  return CustomTheme{.id = "my-theme",
                     .name = "夜",
                     .base = ThemePreference::indigoNight,
                     .surface = kWhite,
                     .text = kBlack,
                     .textMuted = {0x76, 0x76, 0x76},
                     .selection = kBlack,
                     .selectionText = kWhite,
                     .correction = {0x94, 0x94, 0x94},
                     .line = {1, 2, 3},
                     .fontName = std::nullopt,
                     .cornerRadius = 12,
                     .branchStyle = CustomTheme::BranchStyle::straight};
}

TEST(CustomThemeTests, LowContrastPairsAtTheBoundaries) {
  // No 8-bit grey reaches exactly 4.5 or 3.0 on white: the nearest on each side.
  const CustomTheme passing = sampleTheme();
  EXPECT_GE(passing.contrastRatio(Pair::textMuted), 4.5);
  EXPECT_GE(passing.contrastRatio(Pair::correction), 3.0);
  EXPECT_TRUE(passing.lowContrastPairs().empty());

  CustomTheme failing = passing;
  // One step lighter brings both greys just under their minimum: 0x77 gives about 4.48 against
  // 4.5, and 0x95 about 2.99 against 3.0. The result is compared in order, muted text before
  // correction.
  failing.textMuted = {0x77, 0x77, 0x77};
  failing.correction = {0x95, 0x95, 0x95};
  EXPECT_EQ(failing.lowContrastPairs(), (std::vector{Pair::textMuted, Pair::correction}));

  CustomTheme unreadable = passing;
  // Text in the colour of its surface has a ratio of 1, the lowest there is.
  unreadable.text = unreadable.surface;
  EXPECT_EQ(unreadable.lowContrastPairs(), std::vector{Pair::text});

  // Selection text stands on the selection, not on the surface.
  CustomTheme selection = passing;
  selection.selectionText = kBlack;
  EXPECT_EQ(selection.lowContrastPairs(), std::vector{Pair::selectionText});
  selection.selection = kWhite;
  EXPECT_TRUE(selection.lowContrastPairs().empty());

  EXPECT_EQ(minimum(Pair::text), 4.5);
  EXPECT_EQ(minimum(Pair::correction), 3.0);
}

TEST(CustomThemeTests, Validity) {
  struct Case {
    const char* label;
    // A lambda without captures converts to this plain function pointer, so a row cannot refer to
    // local variables of the test.
    void (*change)(CustomTheme&);
    bool valid;
  };
  const Case cases[] = {
      {"sample", [](CustomTheme&) {}, true},
      {"empty id", [](CustomTheme& t) { t.id = ""; }, false},
      {"64-character id", [](CustomTheme& t) { t.id = std::string(64, 'i'); }, true},
      {"65-character id", [](CustomTheme& t) { t.id = std::string(65, 'i'); }, false},
      {"empty name", [](CustomTheme& t) { t.name = ""; }, false},
      {"40-character name",
       [](CustomTheme& t) {
         // Forty of these kana take 120 bytes in UTF-8, so the row passes only while the limit
         // counts characters rather than bytes.
         t.name.clear();
         for (int i = 0; i < 40; ++i) t.name += "あ";
       },
       true},
      {"41-character name", [](CustomTheme& t) { t.name = std::string(41, 'n'); }, false},
      {"radius 0", [](CustomTheme& t) { t.cornerRadius = 0; }, true},
      {"radius 24", [](CustomTheme& t) { t.cornerRadius = 24; }, true},
      {"radius 24.5", [](CustomTheme& t) { t.cornerRadius = 24.5; }, false},
      {"radius -1", [](CustomTheme& t) { t.cornerRadius = -1; }, false},
      {"radius NaN",
       [](CustomTheme& t) { t.cornerRadius = std::numeric_limits<double>::quiet_NaN(); }, false},
      {"empty font", [](CustomTheme& t) { t.fontName = ""; }, false},
      {"font", [](CustomTheme& t) { t.fontName = "Hiragino Sans"; }, true},
      {"129-character font", [](CustomTheme& t) { t.fontName = std::string(129, 'f'); }, false},
      {"low contrast", [](CustomTheme& t) { t.text = t.surface; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh sample for each row keeps one change from reaching the next.
    CustomTheme theme = sampleTheme();
    c.change(theme);
    EXPECT_EQ(theme.isValid(), c.valid);
  }
}

TEST(CustomThemeTests, JSON) {
  const CustomTheme theme = sampleTheme();
  const JSONValue encoded = theme.encode();
  // An unset font is left out of the object rather than written as null, so looking it up gives a
  // null pointer.
  EXPECT_EQ(encoded.member("fontName"), nullptr);
  EXPECT_EQ(*encoded.member("surface"), JSONValue::string("#FFFFFF"));
  EXPECT_EQ(*encoded.member("branchStyle"), JSONValue::string("straight"));
  EXPECT_EQ(CustomTheme::decode(JSONValue::parse(encoded.compactText())), theme);

  CustomTheme withFont = theme;
  withFont.fontName = "Osaka";
  EXPECT_EQ(CustomTheme::decode(withFont.encode()), withFont);

  // Copies the encoded theme before setting one key, so that each case differs from the valid form
  // in a single place.
  auto changed = [&](std::string_view key, JSONValue value) {
    JSONValue copy = encoded;
    (*copy.objectValue())[std::string(key)] = std::move(value);
    return copy;
  };
  EXPECT_TRUE(test::failsDecoding(
      [&] { return CustomTheme::decode(changed("line", JSONValue::string("#12345"))); },
      "色は #RRGGBB の形"));
  EXPECT_TRUE(test::failsDecoding(
      [&] { return CustomTheme::decode(changed("base", JSONValue::string("dark"))); },
      "Cannot initialize ThemePreference from invalid String value."));
  JSONValue missing = encoded;
  missing.objectValue()->erase("cornerRadius");
  EXPECT_TRUE(test::failsDecoding([&] { return CustomTheme::decode(missing); },
                                  "No value associated with key \"cornerRadius\"."));
  // Decoding does not judge validity; unknown keys are ignored.
  const CustomTheme invalid = CustomTheme::decode(changed("name", JSONValue::string("")));
  EXPECT_FALSE(invalid.isValid());
  EXPECT_EQ(CustomTheme::decode(changed("extra", JSONValue::number(1))), theme);

  // Equal themes must hash alike, or a hashed container could hold the same theme twice.
  EXPECT_EQ(std::hash<CustomTheme>{}(theme), std::hash<CustomTheme>{}(CustomTheme(theme)));
  EXPECT_EQ(allCases<ThemePreference>().size(), 11u);
}

}  // namespace
}  // namespace yorune
