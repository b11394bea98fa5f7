#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "YoruneDomain/Correction/KanaPhonetics.h"

namespace yorune {
namespace {

TEST(KanaPhonetics, DistanceComesFromConsonantAndVowel) {
  struct Case {
    const char* a;
    const char* b;
    std::optional<double> expected;
  };
  const Case cases[] = {
      {"か", "か", 0.0},
      {"か", "が", 0.5},
      {"は", "ぱ", 0.5},
      {"ば", "ぱ", 0.5},
      {"し", "じ", 0.5},
      {"た", "だ", 0.5},
      {"あ", "や", 0.5},
      {"あ", "わ", 0.5},
      {"か", "き", 1.0},
      {"か", "さ", 1.0},
      {"か", "ぎ", 1.5},
      {"ん", "な", 2.0},
      {"っ", "つ", 2.0},
      {"か", "カ", std::nullopt},
      // The order of the two does not matter.
      {"が", "か", 0.5},
      {"や", "あ", 0.5},
      // A small y-form against its plain small kana ("l" and "ly").
      {"ぁ", "ゃ", 0.5},
      {"ゔ", "ぶ", 0.5},
      {"っ", "っ", 0.0},
      {"ん", "ー", 1.0},
      {"ー", "あ", 2.0},
      // Equal characters are 0 even without a spelling; canonically equal ones too.
      {"漢", "漢", 0.0},
      {"か\u3099", "が", 0.0},
      {"か\u3099", "か", 0.5},
      {"漢", "か", std::nullopt},
      {"か", "←", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b);
    EXPECT_EQ(KanaPhonetics::distance(c.a, c.b), c.expected);
  }
}

}  // namespace
}  // namespace yorune
