/*
 * Checks Composition::tails(), which lists the stretches of typed keys that run from a boundary to
 * the end of the buffer, longest first. Each tail carries its keys, its start in keys and in kana,
 * and flags for unresolved letters and for being the earliest possible start. The options filter
 * that list, and a frozen word or lost key tracking shortens or empties it.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Romaji/Composition.h"

namespace yorune {
namespace {

using Tail = Composition::Tail;

Composition typed(std::string_view keys) {
  Composition composition(RomajiTable::standard(), SymbolSequenceSet::standard());
  composition.insertRomaji(keys);
  return composition;
}

TEST(CompositionTails, StartAtEveryBoundaryFollowedByKeys) {
  EXPECT_EQ(typed("kak").tails(), (std::vector<Tail>{
                                      {"kak", 0, 0, false, false, true},
                                      {"k", 2, 1, false, false, false},
                                  }));
  EXPECT_EQ(typed("ka").tails(), (std::vector<Tail>{{"ka", 0, 0, false, false, true}}));
  EXPECT_TRUE(typed("").tails().empty());
}

TEST(CompositionTails, NoneWhileKeyTrackingIsOff) {
  Composition composition = typed("kaki");
  composition.deleteBackward();
  EXPECT_TRUE(composition.tails().empty());
}

TEST(CompositionTails, MarkLettersThatDidNotResolve) {
  // No rule takes "kz", so the "k" stays as a letter and "zo" resolves after it. The second flag
  // is true only for a tail that begins with such a letter: in "kakzo" the tail at 0 merely
  // contains it.
  const Composition composition = typed("kzo");
  EXPECT_EQ(composition.kana(), "kぞ");
  EXPECT_EQ(composition.tails({.requiresInvalidRomaji = true}),
            (std::vector<Tail>{{"kzo", 0, 0, true, true, true}}));
  const Composition later = typed("kakzo");
  EXPECT_EQ(
      later.tails({.requiresInvalidRomaji = true}),
      (std::vector<Tail>{{"kakzo", 0, 0, true, false, true}, {"kzo", 2, 1, true, true, false}}));
  EXPECT_TRUE(typed("kaki").tails({.requiresInvalidRomaji = true}).empty());
}

TEST(CompositionTails, LimitTheKeyCount) {
  const Composition composition = typed("kakik");
  EXPECT_EQ(composition.tails().size(), 3u);
  EXPECT_EQ(composition.tails({.maximumKeyCount = 1}),
            (std::vector<Tail>{{"k", 4, 2, false, false, false}}));
  // The tails have 5, 3 and 1 keys, so a limit of 3 leaves two.
  EXPECT_EQ(composition.tails({.maximumKeyCount = 3}).size(), 2u);
  EXPECT_TRUE(composition.tails({.maximumKeyCount = 0}).empty());
  EXPECT_TRUE(composition.tails({.maximumKeyCount = -4}).empty());
}

// A tail runs to the end, so the last "-" spoils each tail of its text, while a capital at the
// front spoils only the first.
TEST(CompositionTails, RequireLowercaseLetters) {
  EXPECT_TRUE(typed("Ka").tails({.requiresLowercaseLetters = true}).empty());
  EXPECT_EQ(typed("Kaka").tails({.requiresLowercaseLetters = true}),
            (std::vector<Tail>{{"ka", 2, 1, false, false, false}}));
  EXPECT_TRUE(typed("ka-").tails({.requiresLowercaseLetters = true}).empty());
}

TEST(CompositionTails, StartNoEarlierThanTheLastFrozenWord) {
  Composition composition = typed("kahelo");
  composition.freeze(
      {.rawStart = 2, .kanaStart = 1, .keys = "helo", .as = "hello", .replaying = "ka"});
  EXPECT_EQ(composition.kana(), "かhelloか");
  // The frozen word ends at key 6, and the tail there counts as the earliest.
  EXPECT_EQ(composition.tails(), (std::vector<Tail>{{"ka", 6, 6, false, false, true}}));
}

TEST(CompositionTails, DescriptionShowsNoKeys) {
  EXPECT_EQ(description(Tail{"kak", 0, 0, false, false, true}),
            "Tail(keysLength: 3, rawStart: 0, kanaStart: 0)");
}

}  // namespace
}  // namespace yorune
