/*
 * Renders typed compositions in the five script variants and checks the results. The kana variants
 * follow the reading and the roman variants follow the raw keys, so a composition that has lost
 * its keys has no roman form while its kana form still works. The apply tests build their input
 * with typed() and hand it to apply(); the case tests pin the display order, the labels and the
 * JSON round trip.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "YoruneDomain/Romaji/Composition.h"
#include "YoruneDomain/Romaji/RomajiTable.h"
#include "YoruneDomain/Script/ScriptVariant.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Symbols/SymbolRule.h"

#include "Support/DecodingAssertions.h"

namespace yorune {
namespace {

Composition typed(std::string_view keys) {
  Composition composition(RomajiTable::standard(), SymbolSequenceSet::standard());
  composition.insertRomaji(keys);
  return composition;
}

TEST(ScriptVariantCases, HaveLabelsAndKindsInDisplayOrder) {
  const auto cases = allCases<ScriptVariant>();
  ASSERT_EQ(cases.size(), 5u);
  const char* labels[] = {"ひらがな", "カタカナ", "ｶﾀｶﾅ", "全角英数", "半角英数"};
  const bool alphanumeric[] = {false, false, false, true, true};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(name(cases[i]));
    EXPECT_EQ(label(cases[i]), labels[i]);
    EXPECT_EQ(isAlphanumeric(cases[i]), alphanumeric[i]);
    EXPECT_EQ(decodeScriptVariant(encode(cases[i])), cases[i]);
  }
  EXPECT_EQ(encode(ScriptVariant::halfwidthKatakana), JSONValue::string("halfwidthKatakana"));
  // Parsing is case-sensitive: the case name starts with a small letter, so the capitalised form
  // yields no value.
  EXPECT_EQ(parse<ScriptVariant>("Hiragana"), std::nullopt);
}

TEST(ScriptVariantCases, DecodingRejectsOtherValues) {
  EXPECT_TRUE(test::failsDecoding([] { return decodeScriptVariant(JSONValue::string("Katakana")); },
                                  "Cannot initialize ScriptVariant from invalid String value."));
  EXPECT_TRUE(test::failsDecoding([] { return decodeScriptVariant(JSONValue::number(1)); },
                                  "Expected to decode String but found number instead."));
}

TEST(ScriptVariantApply, RendersTheReadingOrTheKeys) {
  // The capital K shows up in the roman results alone; the kana reading is the same as for a small
  // k.
  const Composition composition = typed("Kyouha");
  EXPECT_EQ(apply(ScriptVariant::hiragana, composition), "きょうは");
  EXPECT_EQ(apply(ScriptVariant::katakana, composition), "キョウハ");
  EXPECT_EQ(apply(ScriptVariant::halfwidthKatakana, composition), "ｷｮｳﾊ");
  EXPECT_EQ(apply(ScriptVariant::fullwidthRoman, composition), "Ｋｙｏｕｈａ");
  EXPECT_EQ(apply(ScriptVariant::halfwidthRoman, composition), "Kyouha");
}

TEST(ScriptVariantApply, ReadsAPendingLoneNAsSyllabicN) {
  const Composition composition = typed("kan");
  // The last n is still pending, since a following vowel would make it part of another kana.
  // Rendering has to settle it as ん without changing the composition.
  EXPECT_EQ(composition.pending(), "n");
  EXPECT_EQ(apply(ScriptVariant::hiragana, composition), "かん");
  EXPECT_EQ(apply(ScriptVariant::halfwidthKatakana, composition), "ｶﾝ");
  // Other pending letters stay letters.
  EXPECT_EQ(apply(ScriptVariant::katakana, typed("gak")), "ガk");
}

TEST(ScriptVariantApply, RomanVariantsNeedTypedKeys) {
  Composition lost = typed("kyou");
  lost.insertKana("は");  // kana-keyboard input drops the key alignment
  ASSERT_FALSE(lost.rawKeys().has_value());
  EXPECT_EQ(apply(ScriptVariant::halfwidthRoman, lost), std::nullopt);
  EXPECT_EQ(apply(ScriptVariant::fullwidthRoman, lost), std::nullopt);
  EXPECT_EQ(apply(ScriptVariant::hiragana, lost), "きょうは");

  // An empty composition has an empty reading, so the kana variants give an empty string. With no
  // keys typed, the roman variants give no value rather than an empty one.
  const Composition empty = typed("");
  EXPECT_EQ(apply(ScriptVariant::halfwidthRoman, empty), std::nullopt);
  EXPECT_EQ(apply(ScriptVariant::fullwidthRoman, empty), std::nullopt);
  EXPECT_EQ(apply(ScriptVariant::hiragana, empty), "");
  EXPECT_EQ(apply(ScriptVariant::halfwidthKatakana, empty), "");
}

}  // namespace
}  // namespace yorune
