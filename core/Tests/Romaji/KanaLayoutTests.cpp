/*
 * Checks how a key of the JIS kana layout becomes kana, and how a voicing mark combines with the
 * kana before it. KanaLayout::kana looks up the key and the shift state alone, while
 * KanaLayout::text also applies the punctuation, bracket and slash styles from the settings. The
 * tests compare the two over the whole table, so a style that reaches a key it should not touch is
 * noticed.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "YoruneDomain/Romaji/KanaLayout.h"
#include "YoruneDomain/Settings/Settings.h"

namespace yorune {
namespace {

// The 21 voiced kana are the 20 of the か, さ, た and は rows plus ゔ, and the 5 semi-voiced ones are
// the は row.
TEST(KanaLayoutMarks, TablesHaveTheirCounts) {
  EXPECT_EQ(KanaLayout::voiced().size(), 21u);
  EXPECT_EQ(KanaLayout::semiVoiced().size(), 5u);
}

// The lookup takes the spacing marks ゛ and ゜ only: the combining scalar U+3099 finds nothing even
// after は, which has a voiced form. A pair without a combined kana gives nullopt and not the two
// characters joined.
TEST(KanaLayoutMarks, CombineLooksUpTheMarkTable) {
  struct Case {
    const char* kana;
    const char* mark;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"う", "゛", "ゔ"},         {"は", "゜", "ぱ"},         {"か", "゛", "が"},
      {"か", "゜", std::nullopt}, {"あ", "゛", std::nullopt}, {"は", "\u3099", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kana) + c.mark);
    EXPECT_EQ(KanaLayout::combine(c.kana, c.mark), c.expected);
  }
}

}  // namespace
}  // namespace yorune

namespace yorune {
namespace {

TEST(KanaLayoutJIS, TableHasItsCount) {
  EXPECT_EQ(KanaLayout::jis().size(), 48u);
  std::size_t shifted = 0;
  for (const auto& [key, row] : KanaLayout::jis()) {
    // Only a row with a kana of its own for shift is counted here; the other 33 keys give the same
    // kana with and without it.
    if (row.shifted) ++shifted;
  }
  EXPECT_EQ(shifted, 15u);
}

// Shift falls back to the plain kana where the row has no shifted one, so "q" gives た both ways
// while "z" changes from つ to っ. Keys are named by their unshifted character and shift is passed
// separately, so "Z" is unknown even with shift set.
TEST(KanaLayoutJIS, KanaForKey) {
  struct Case {
    const char* key;
    bool shift;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"z", true, "っ"},         {"z", false, "つ"},          {"q", true, "た"},
      {"q", false, "た"},        {"3", true, "ぁ"},           {"0", true, "を"},
      {"¥", false, "ー"},        {"¥", true, "ー"},           {"_", false, "ろ"},
      {"@", false, "゛"},        {"[", false, "゜"},          {"[", true, "「"},
      {"]", true, "」"},         {"/", true, "・"},           {",", true, "、"},
      {".", true, "。"},         {"Z", false, std::nullopt},  {"Z", true, std::nullopt},
      {"", false, std::nullopt}, {"\\", false, std::nullopt}, {"zz", false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + (c.shift ? " shifted" : ""));
    EXPECT_EQ(KanaLayout::kana(c.key, c.shift), c.expected);
  }
}

TEST(KanaLayoutJIS, TextAppliesEveryStyleOption) {
  struct Case {
    const char* key;
    Settings settings;
    const char* expected;
  };
  // Starts from default settings and changes just what the callable sets, so each case depends on
  // a single style.
  const auto with = [](auto apply) {
    Settings settings;
    apply(settings);
    return settings;
  };
  const auto punctuation = [&](PunctuationStyle style) {
    return with([style](Settings& s) { s.punctuation = style; });
  };
  const Case cases[] = {
      {",", punctuation(PunctuationStyle::toutenKuten), "、"},
      {".", punctuation(PunctuationStyle::toutenKuten), "。"},
      {",", punctuation(PunctuationStyle::commaPeriod), "，"},
      {".", punctuation(PunctuationStyle::commaPeriod), "．"},
      {",", punctuation(PunctuationStyle::toutenPeriod), "、"},
      {".", punctuation(PunctuationStyle::toutenPeriod), "．"},
      {",", punctuation(PunctuationStyle::commaKuten), "，"},
      {".", punctuation(PunctuationStyle::commaKuten), "。"},
      {"[", with([](Settings& s) { s.brackets = BracketStyle::corner; }), "「"},
      {"]", with([](Settings& s) { s.brackets = BracketStyle::corner; }), "」"},
      {"[", with([](Settings& s) { s.brackets = BracketStyle::square; }), "［"},
      {"]", with([](Settings& s) { s.brackets = BracketStyle::square; }), "］"},
      {"/", with([](Settings& s) { s.slash = SlashStyle::nakaguro; }), "・"},
      {"/", with([](Settings& s) { s.slash = SlashStyle::slash; }), "／"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " -> " + c.expected);
    // Shift is held in all the cases because the five styled characters lie on the shifted side:
    // without it "," is ね and "[" is ゜, which no style changes.
    EXPECT_EQ(KanaLayout::text(c.key, true, c.settings), c.expected);
  }
}

TEST(KanaLayoutJIS, TextLeavesEveryOtherKanaAlone) {
  // Under styles that change all five characters, only those five differ from the plain kana.
  Settings styled;
  styled.punctuation = PunctuationStyle::commaPeriod;
  styled.brackets = BracketStyle::square;
  styled.slash = SlashStyle::slash;
  int changed = 0;
  for (const auto& [key, row] : KanaLayout::jis()) {
    for (const bool shift : {false, true}) {
      SCOPED_TRACE(key + (shift ? " shifted" : ""));
      const auto kana = KanaLayout::kana(key, shift);
      ASSERT_TRUE(kana);
      // With default settings the text equals the plain kana, which ties the defaults to 、。「」 and
      // ・.
      EXPECT_EQ(KanaLayout::text(key, shift, Settings()), kana);
      if (KanaLayout::text(key, shift, styled) != kana) ++changed;
    }
  }
  // The loop covers 48 keys in two shift states, 96 combinations, and only the shifted comma,
  // period, two brackets and slash may differ. A style that also changed an unshifted key would
  // raise the count.
  EXPECT_EQ(changed, 5);
  Settings slash;
  slash.slash = SlashStyle::slash;
  slash.punctuation = PunctuationStyle::commaPeriod;
  slash.brackets = BracketStyle::square;
  EXPECT_EQ(KanaLayout::text(",", false, slash), "ね");
  EXPECT_EQ(KanaLayout::text("[", false, slash), "゜");
  EXPECT_EQ(KanaLayout::text("Z", true, slash), std::nullopt);
}

}  // namespace
}  // namespace yorune
