/*
 * Checks the keyboard geometries and the search that undoes a hand resting one key off its place.
 * A geometry maps characters to row and column and back; restoring looks up each typed key, steps
 * back by the shift's offset within the row and reads the character there. Listing variants runs
 * this for the six shifts and keeps the results worth trying.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Correction/HandShift.h"
#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {
namespace {

using HandShift::Hands;
using HandShift::Shift;

TEST(KeyboardGeometryTest, MapsLayoutsAndFindsKeys) {
  // Addresses are compared, so layouts that share a geometry must return the same object, not an
  // equal copy.
  EXPECT_EQ(&KeyboardGeometry::of(KeyboardLayout::system), &KeyboardGeometry::qwerty());
  EXPECT_EQ(&KeyboardGeometry::of(KeyboardLayout::abc), &KeyboardGeometry::qwerty());
  EXPECT_EQ(&KeyboardGeometry::of(KeyboardLayout::us), &KeyboardGeometry::qwerty());
  EXPECT_EQ(&KeyboardGeometry::of(KeyboardLayout::dvorak), &KeyboardGeometry::dvorak());
  EXPECT_EQ(&KeyboardGeometry::of(KeyboardLayout::dvorakQwertyCommand),
            &KeyboardGeometry::dvorak());
  EXPECT_EQ(&KeyboardGeometry::of(KeyboardLayout::colemak), &KeyboardGeometry::colemak());
  for (const KeyboardGeometry* geometry :
       {&KeyboardGeometry::qwerty(), &KeyboardGeometry::dvorak(), &KeyboardGeometry::colemak()}) {
    ASSERT_EQ(geometry->rows.size(), 3u);
    for (const auto& row : geometry->rows) EXPECT_EQ(row.size(), 10u);
  }
  const KeyboardGeometry& qwerty = KeyboardGeometry::qwerty();
  // Rows and columns count from zero and case is ignored: "G" is the fifth key of the middle row.
  EXPECT_EQ(qwerty.position("G"), (KeyboardGeometry::Position{1, 4}));
  EXPECT_EQ(qwerty.position("/"), (KeyboardGeometry::Position{2, 9}));
  EXPECT_EQ(qwerty.position("1"), std::nullopt);
  EXPECT_EQ(qwerty.character({0, 9}), "p");
  EXPECT_EQ(qwerty.character({0, 10}), std::nullopt);
  EXPECT_EQ(qwerty.character({-1, 0}), std::nullopt);
  EXPECT_EQ(qwerty.character({3, 0}), std::nullopt);
  EXPECT_EQ(KeyboardGeometry::dvorak().position("s"), (KeyboardGeometry::Position{1, 9}));
}

TEST(HandShiftTest, RestoresTheKeysOfTheDisplacedHand) {
  struct Case {
    const char* keys;
    Shift shift;
    std::optional<std::string> expected;
  };
  // The restored column is the typed one less the offset: with the left hand at 1, "g" in column 4
  // becomes "f" in column 3. A key whose restored place is off the row or belongs to the other
  // hand stays as typed when one hand is displaced, but running off the row fails the whole
  // restoration when both are. "-" passes through, while a digit fails.
  const Case cases[] = {
      {"gst", {Hands::left, 1}, "far"},       {"ji", {Hands::right, -1}, "ko"},
      {"p", {Hands::left, -1}, "p"},          {"p", {Hands::both, -1}, std::nullopt},
      {"q", {Hands::left, 1}, "q"},           {"q", {Hands::both, 1}, std::nullopt},
      {"Gj", {Hands::left, 1}, "fj"},  // a restored key is lowercase, an untouched one is not
      {"GJ", {Hands::right, 1}, "Gh"},        {"g-s", {Hands::both, 1}, "f-a"},
      {"g1", {Hands::left, 1}, std::nullopt}, {"", {Hands::both, 1}, ""},
      {"t", {Hands::right, -1}, "y"},  // the right hand resting one key left typed "t" for "y"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + " " + std::string(name(c.shift.hands)) + " " +
                 std::to_string(c.shift.offset));
    EXPECT_EQ(HandShift::restore(c.keys, c.shift, KeyboardGeometry::qwerty()), c.expected);
  }
}

TEST(HandShiftTest, ListsEachNewRestorationOnceInShiftOrder) {
  ASSERT_EQ(HandShift::shifts().size(), 6u);
  EXPECT_EQ(HandShift::shifts()[3], (Shift{Hands::right, -1}));
  // With the left hand at -1 only "s" moves, to "d", because "g" and "t" would land in the right
  // hand's columns; this gives "gdt".
  const auto variants = HandShift::variants("gst", KeyboardGeometry::qwerty());
  std::vector<std::string> keys;
  for (const auto& variant : variants) keys.push_back(variant.keys);
  // (right, +1) leaves every key as typed and (both, +1) repeats "far", so neither is listed.
  EXPECT_EQ(keys, (std::vector<std::string>{"far", "gdt", "hsy", "hdy"}));
  EXPECT_EQ(variants[2].shift, (Shift{Hands::right, -1}));
  EXPECT_EQ(variants[3].shift, (Shift{Hands::both, -1}));
  // A restored punctuation key disqualifies a variant; a digit gives none at all.
  for (const auto& variant : HandShift::variants("lo", KeyboardGeometry::qwerty())) {
    // For example, the right hand at -1 would turn "lo" into ";p", which must not be listed.
    EXPECT_EQ(variant.keys.find_first_of(";,./'"), std::string::npos);
  }
  EXPECT_TRUE(HandShift::variants("ga1", KeyboardGeometry::qwerty()).empty());
  EXPECT_FALSE(HandShift::variants("g-a", KeyboardGeometry::qwerty()).empty());
}

}  // namespace
}  // namespace yorune
