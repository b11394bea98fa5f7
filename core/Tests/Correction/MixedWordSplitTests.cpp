/*
 * Checks how a run of keys is cut into English words and romaji. Each test hands a small word list
 * to the split as a callable, then compares the returned pieces or reads back which slices were
 * looked up. The lookups are counted inside the list itself, so the split has to call the caller's
 * object and not a copy of it.
 */
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Correction/MixedWordSplit.h"

namespace yorune {
namespace {

using MixedWordSplit::Piece;

struct WordList {
  std::set<std::string> words;
  // The default lets a test brace the words alone and start with no lookups counted.
  std::map<std::string, int> asked = {};

  bool operator()(std::string_view slice) {
    ++asked[std::string(slice)];
    return words.contains(std::string(slice));
  }
};

TEST(MixedWordSplitTest, SplitsEnglishWordsFromRomaji) {
  WordList list{{"xyz", "pdf", "file", "files", "iphone"}};
  struct Case {
    const char* keys;
    std::optional<std::vector<Piece>> expected;
  };
  // Null means no mixed split: there must be at least one piece of each kind and no key left over.
  const Case cases[] = {
      {"xyzdesu", std::vector<Piece>{{"xyz", true}, {"desu", false}}},
      {"pdfwomiru", std::vector<Piece>{{"pdf", true}, {"womiru", false}}},
      {"korehaiphonedesu",
       std::vector<Piece>{{"koreha", false}, {"iphone", true}, {"desu", false}}},
      // The longer English word covers more letters than "file" + romaji "s" could.
      {"filesdesu", std::vector<Piece>{{"files", true}, {"desu", false}}},
      {"kakikukeko", std::nullopt},  // converts whole as romaji
      {"xyzpdf", std::nullopt},      // English words only
      {"xyzqqdesu", std::nullopt},   // "qq" is neither
      {"a", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(MixedWordSplit::split(c.keys, list), c.expected);
  }
}

TEST(MixedWordSplitTest, AsksEachSliceOnceAndNeverAboutRomaji) {
  WordList list{{"xyz"}};
  ASSERT_TRUE(MixedWordSplit::split("xyzdesumasu", list));
  for (const auto& [slice, times] : list.asked) {
    SCOPED_TRACE(slice);
    EXPECT_EQ(times, 1);
    // Slices of one or two keys are never looked up.
    EXPECT_GE(slice.size(), 3u);
    EXPECT_NE(slice, "desu");
    EXPECT_NE(slice, "masu");
  }
  EXPECT_TRUE(list.asked.contains("xyz"));
}

TEST(MixedWordSplitTest, RefusesMoreThanSixtyFourKeys) {
  WordList list{{"xyz"}};
  // 3 + 61 = 64 keys, the longest input accepted; one more "a" gives null.
  const std::string sixtyFour = "xyz" + std::string(61, 'a');
  EXPECT_TRUE(MixedWordSplit::split(sixtyFour, list));
  EXPECT_EQ(MixedWordSplit::split(sixtyFour + "a", list), std::nullopt);
  EXPECT_EQ(MixedWordSplit::split("", list), std::nullopt);
}

}  // namespace
}  // namespace yorune
