#include <string>

#include <gtest/gtest.h>

#include "YoruneDomain/Romaji/HepburnRomanizer.h"

namespace yorune {
namespace {

TEST(HepburnRomanizerTables, HaveTheirCounts) {
  EXPECT_EQ(HepburnRomanizer::monographs().size(), 85u);
  EXPECT_EQ(HepburnRomanizer::digraphs().size(), 64u);
  EXPECT_EQ(HepburnRomanizer::monographs().at("を"), "o");
  EXPECT_EQ(HepburnRomanizer::digraphs().at("ぢょ"), "jo");
  EXPECT_EQ(HepburnRomanizer::digraphs().at("ぐぁ"), "gwa");
}

TEST(HepburnRomanizer, RomanizesKanaTexts) {
  struct Case {
    const char* from;
    const char* expected;
  };
  const Case cases[] = {
      {"がっこう", "gakkou"},
      {"まっちゃ", "matcha"},
      {"ラーメン", "raamen"},
      {"ー", "-"},
      {"しんぶん", "shinbun"},
      {"きって", "kitte"},
      {"っ", ""},
      {"っAか", "Aka"},
      {"ゔぁ", "va"},
      {"ぢゃ", "ja"},
      {"てぃ", "ti"},
      // ん is always "n"; digraphs win over two monographs.
      {"きんえん", "kinen"},
      {"きゃく", "kyaku"},
      {"ゐゑを", "ieo"},
      // っ is not doubled before a vowel or ん, and a repeated っ doubles once.
      {"っあ", "a"},
      {"っん", "n"},
      {"っっか", "kka"},
      // ー repeats only a vowel.
      {"ンー", "n-"},
      {"かー", "kaa"},
      // Characters without romaji are copied; half-width katakana is not folded.
      {"東京とうきょう", "東京toukyou"},
      {"ｶﾅ", "ｶﾅ"},
      // A decomposed voiced kana is found like the composed one.
      {"か\u3099", "ga"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    EXPECT_EQ(HepburnRomanizer::romaji(c.from), c.expected);
  }
}

}  // namespace
}  // namespace yorune
