/*
 * Checks the palette's key bindings in both directions: from a key event to a command, and from a
 * command back to its stroke. The first test feeds hand-built events through the lookup and
 * expects either one command or nullopt. The second walks the standard table itself, so a row
 * added, dropped or reordered fails there even if the sampled strokes still resolve.
 */
#include <optional>
#include <set>

#include <gtest/gtest.h>

#include "YoruneDomain/Palette/PaletteKeymap.h"
#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {
namespace {

using Key = KeyEvent::Key;
using Modifiers = KeyEvent::Modifiers;

KeyEvent event(Key key, std::uint8_t modifiers = 0) {
  KeyEvent result;
  result.key = std::move(key);
  result.modifiers = Modifiers(modifiers);
  return result;
}

// One bit per modifier, so flags combine with |: kShift | kOption is 5.
constexpr std::uint8_t kShift = 1, kControl = 2, kOption = 4, kCommand = 8;

TEST(PaletteKeymap, ResolvesEveryRowAndRefusesOtherStrokes) {
  struct Case {
    KeyEvent event;
    // nullopt means the keymap must refuse the stroke, not fall back to a near match such as plain
    // Enter for Ctrl+Enter.
    std::optional<PaletteCommand> expected;
  };
  const Case cases[] = {
      {event(Key::enter()), PaletteCommand::insert},
      {event(Key::enter(), kShift), PaletteCommand::insertAndContinue},
      {event(Key::up()), PaletteCommand::moveUp},
      {event(Key::down()), PaletteCommand::moveDown},
      {event(Key::left()), PaletteCommand::moveLeft},
      {event(Key::right()), PaletteCommand::moveRight},
      {event(Key::pageUp()), PaletteCommand::pageUp},
      {event(Key::pageDown()), PaletteCommand::pageDown},
      {event(Key::home()), PaletteCommand::first},
      {event(Key::end()), PaletteCommand::last},
      {event(Key::tab()), PaletteCommand::nextSection},
      {event(Key::tab(), kShift), PaletteCommand::previousSection},
      {event(Key::tab(), kControl), PaletteCommand::switchKind},
      {event(Key::enter(), kOption), PaletteCommand::skinTone},
      {event(Key::character("d"), kControl), PaletteCommand::pin},
      {event(Key::character("D"), kControl), PaletteCommand::pin},
      {event(Key::backspace()), PaletteCommand::deleteBackward},
      {event(Key::escape()), PaletteCommand::cancel},
      // Refused: a flag too many or too few, or a key without a row.
      {event(Key::enter(), kControl), std::nullopt},
      {event(Key::enter(), kCommand), std::nullopt},
      {event(Key::enter(), kShift | kOption), std::nullopt},
      {event(Key::tab(), kControl | kShift), std::nullopt},
      {event(Key::character("D"), kControl | kShift), std::nullopt},
      {event(Key::character("d")), std::nullopt},
      {event(Key::space()), std::nullopt},
      {event(Key::character(" ")), std::nullopt},
      {event(Key::function(6)), std::nullopt},
      {event(Key::yen()), std::nullopt},
      {event(Key::delete_()), std::nullopt},
  };
  for (const Case& c : cases) {
    // Names the stroke in a failure, since all cases share the one assertion below.
    SCOPED_TRACE(testing::PrintToString(c.event));
    EXPECT_EQ(PaletteKeymap::command(c.event), c.expected);
  }
}

TEST(PaletteKeymap, BindsEachCommandOnceWithoutTheCommandFlag) {
  const auto rows = PaletteKeymap::standard();
  // Both sizes are asserted, not just expected, because the loop indexes the two lists with the
  // same i.
  ASSERT_EQ(rows.size(), 17u);
  ASSERT_EQ(allCases<PaletteCommand>().size(), 17u);
  std::set<PaletteCommand> commands;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_FALSE(rows[i].stroke.command);
    // Rows must follow the enumerator order of PaletteCommand.
    EXPECT_EQ(rows[i].command, allCases<PaletteCommand>()[i]);
    commands.insert(rows[i].command);
    EXPECT_EQ(PaletteKeymap::stroke(rows[i].command), rows[i].stroke);
  }
  // A set drops duplicates, so 17 entries from 17 rows means no command is bound twice.
  EXPECT_EQ(commands.size(), 17u);
  // The row holds the lowercase letter, though Ctrl with "D" resolves to pin too.
  EXPECT_EQ(PaletteKeymap::stroke(PaletteCommand::pin)->notation(), "Ctrl d");
  EXPECT_EQ(PaletteKeymap::stroke(PaletteCommand::cancel)->notation(), "Escape");
}

}  // namespace
}  // namespace yorune
