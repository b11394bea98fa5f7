/*
 * Checks the key event value type: its modifier set, its equality and its printed form. Modifiers
 * is a bit set over a raw value, with named members for the low four bits, and it carries other
 * bits through its operations. KeyEvent combines a key, modifiers, optional text and a flag, and
 * all four take part in equality. The description leaves out the typed character and the text, so
 * printing an event does not reveal what was typed.
 */
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "YoruneDomain/Input/KeyEvent.h"

namespace yorune {
namespace {

using Modifiers = KeyEvent::Modifiers;

TEST(KeyEventModifiers, MembersHaveTheirBits) {
  EXPECT_EQ(Modifiers::shift.rawValue, 1);
  EXPECT_EQ(Modifiers::control.rawValue, 2);
  EXPECT_EQ(Modifiers::option.rawValue, 4);
  EXPECT_EQ(Modifiers::command.rawValue, 8);
  // The brace list joins its members' bits: 1 + 8 = 9.
  EXPECT_EQ((Modifiers{Modifiers::shift, Modifiers::command}).rawValue, 9);
  EXPECT_TRUE(Modifiers().isEmpty());
  EXPECT_TRUE(Modifiers{}.isEmpty());
}

TEST(KeyEventModifiers, SupportTheSetOperations) {
  const Modifiers shiftControl{Modifiers::shift, Modifiers::control};
  const Modifiers controlOption{Modifiers::control, Modifiers::option};
  // The operands are 3 (1 + 2) and 6 (2 + 4). Union gives 7, intersection 2, symmetric difference
  // 5 and subtraction 1; each operator must agree with its named method.
  EXPECT_EQ(shiftControl | controlOption, Modifiers(7));
  EXPECT_EQ(shiftControl.unionWith(controlOption), Modifiers(7));
  EXPECT_EQ(shiftControl & controlOption, Modifiers::control);
  EXPECT_EQ(shiftControl.intersection(controlOption), Modifiers::control);
  EXPECT_EQ(shiftControl ^ controlOption, (Modifiers{Modifiers::shift, Modifiers::option}));
  EXPECT_EQ(shiftControl.symmetricDifference(controlOption), Modifiers(5));
  EXPECT_EQ(shiftControl - controlOption, Modifiers::shift);
  EXPECT_EQ(shiftControl.subtracting(controlOption), Modifiers::shift);
  EXPECT_TRUE(shiftControl.contains(Modifiers::shift));
  // A set is contained when all its bits are present: 3 holds control but lacks option, so sharing
  // one bit is not enough.
  EXPECT_FALSE(shiftControl.contains(controlOption));
  EXPECT_TRUE(Modifiers::shift.isSubset(shiftControl));
  EXPECT_FALSE(controlOption.isSubset(shiftControl));
  EXPECT_TRUE(shiftControl.isSuperset(Modifiers::control));
  EXPECT_TRUE(Modifiers::shift.isDisjoint(controlOption));
  EXPECT_FALSE(shiftControl.isDisjoint(controlOption));

  Modifiers edited;
  // insert reports whether the set changed, so adding the same member again returns false.
  EXPECT_TRUE(edited.insert(Modifiers::option));
  EXPECT_FALSE(edited.insert(Modifiers::option));
  EXPECT_EQ(edited.remove(Modifiers::shift), std::nullopt);
  // remove returns the members it took out, not the ones asked for: control was absent, so option
  // alone comes back. With no overlap, as above, the result is nullopt.
  EXPECT_EQ(edited.remove(controlOption), Modifiers::option);
  EXPECT_TRUE(edited.isEmpty());
}

TEST(KeyEventModifiers, KeepTheUnnamedBits) {
  // 0xF5 is 1111 0101 in binary: the bits for shift (1) and option (4) are set, control (2) is
  // not, and the upper four have no named member.
  Modifiers raw(0xF5);
  EXPECT_EQ(raw.rawValue, 0xF5);
  EXPECT_TRUE(raw.contains(Modifiers::shift));
  EXPECT_TRUE(raw.contains(Modifiers::option));
  EXPECT_FALSE(raw.contains(Modifiers::control));
  raw.remove(Modifiers::shift);
  EXPECT_EQ(raw.rawValue, 0xF4);
  raw.rawValue = 0x80;
  // A bit without a name still makes the set non-empty.
  EXPECT_FALSE(raw.isEmpty());
  EXPECT_EQ((raw | Modifiers::command).rawValue, 0x88);
}

TEST(KeyEventTests, EqualityCoversAllFourFields) {
  const KeyEvent base{KeyEvent::Key::character("a"), Modifiers::shift, "A", false};
  EXPECT_EQ(base, (KeyEvent{KeyEvent::Key::character("a"), Modifiers::shift, "A", false}));
  EXPECT_NE(base, (KeyEvent{KeyEvent::Key::character("b"), Modifiers::shift, "A", false}));
  EXPECT_NE(base, (KeyEvent{KeyEvent::Key::character("a"), Modifiers(), "A", false}));
  EXPECT_NE(base, (KeyEvent{KeyEvent::Key::character("a"), Modifiers::shift, "B", false}));
  EXPECT_NE(base, (KeyEvent{KeyEvent::Key::character("a"), Modifiers::shift, std::nullopt}));
  EXPECT_NE(base, (KeyEvent{KeyEvent::Key::character("a"), Modifiers::shift, "A", true}));
  EXPECT_NE(KeyEvent::Key::function(1), KeyEvent::Key::function(2));
  EXPECT_NE(KeyEvent::Key::space(), KeyEvent::Key::tab());
  // Character keys compare by canonical equivalence, so both spellings of é are the same key.
  EXPECT_EQ(KeyEvent::Key::character("\u00E9"), KeyEvent::Key::character("e\u0301"));
}

TEST(KeyEventTests, DescriptionNeverShowsTheCharacter) {
  struct Case {
    KeyEvent event;
    const char* expected;
  };
  // Modifiers print as the decimal raw value, unnamed bits included: 0x89 is 128 + 8 + 1 = 137. A
  // function key keeps its number, while a character key prints just its kind.
  const Case cases[] = {
      {{KeyEvent::Key::function(5), Modifiers::control}, "KeyEvent(function(5), modifiers: 2)"},
      {{KeyEvent::Key::pageUp()}, "KeyEvent(pageUp, modifiers: 0)"},
      {{KeyEvent::Key::character("秘"), Modifiers(0x89), "秘", true},
       "KeyEvent(character, modifiers: 137)"},
      {{KeyEvent::Key::delete_()}, "KeyEvent(delete, modifiers: 0)"},
      {{KeyEvent::Key::hankakuZenkaku()}, "KeyEvent(hankakuZenkaku, modifiers: 0)"},
      {{KeyEvent::Key::yen(), Modifiers::option}, "KeyEvent(yen, modifiers: 4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(description(c.event), c.expected);
    std::ostringstream out;
    out << c.event;
    EXPECT_EQ(out.str(), c.expected);
  }
}

}  // namespace
}  // namespace yorune
