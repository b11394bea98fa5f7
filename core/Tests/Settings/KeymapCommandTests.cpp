/*
 * Tests the table behind the keymap commands: which group each command belongs to, which states it
 * can be bound in, and what is derived from it, such as its input style, palette or segment
 * number. Totals are pinned first, then hand-written rows fix the group and states of chosen
 * commands, and a last loop holds every command's derived facts against its name and group. Names
 * matter as much as values here, because they are the stored form that must read back to the same
 * command, and several derived facts are checked by prefix or suffix.
 */
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Settings/KeymapCommand.h"
#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {
namespace {

using Command = KeymapCommand;
using Group = KeymapCommandGroup;
using State = KeymapState;

// Adding a command, group or state changes these totals, so the numbers have to be updated
// together with the enumerations.
TEST(KeymapCommandTests, CasesAndGroups) {
  EXPECT_EQ(allCases<Command>().size(), 77U);
  EXPECT_EQ(allCases<Group>().size(), 9U);
  EXPECT_EQ(allCases<State>().size(), 5U);
  EXPECT_EQ(concreteKeymapStates,
            (std::array{State::idle, State::composing, State::converting, State::direct}));

  struct Case {
    Group group;
    std::size_t count;
  };
  // The rows name nine different groups and their counts add up to 77, the number of commands, so
  // a command that moves between groups upsets two rows at once.
  const Case cases[] = {{Group::mode, 9},    {Group::characters, 4}, {Group::composing, 6},
                        {Group::scripts, 9}, {Group::candidates, 9}, {Group::segments, 20},
                        {Group::commit, 8},  {Group::learning, 3},   {Group::tools, 9}};
  const auto commands = allCases<Command>();
  for (const Case& c : cases) {
    SCOPED_TRACE(name(c.group));
    // The algorithm returns a signed count, so the expected one is cast to avoid comparing signed
    // with unsigned.
    EXPECT_EQ(std::count_if(commands.begin(), commands.end(),
                            [&](Command command) { return group(command) == c.group; }),
              static_cast<std::ptrdiff_t>(c.count));
  }
}

TEST(KeymapCommandTests, StoredNamesReadBackExactly) {
  EXPECT_EQ(name(Command::insertAlternateSpace), "insertAlternateSpace");
  EXPECT_EQ(name(Command::openMenu), "openMenu");
  EXPECT_EQ(name(allCases<Command>().front()), "japaneseMode");
  // Each name must lead back to its own command, which also rules out two commands sharing one
  // name.
  for (const Command command : allCases<Command>()) {
    SCOPED_TRACE(name(command));
    EXPECT_EQ(parse<Command>(name(command)), command);
  }
  // Reading is case sensitive and has no fallback: a capital first letter or an unknown name gives
  // no value instead of some default command.
  EXPECT_EQ(parse<Command>("JapaneseMode"), std::nullopt);
  EXPECT_EQ(parse<Command>("toggleInputMode"), std::nullopt);
  EXPECT_EQ(parse<State>("Anywhere"), std::nullopt);
  EXPECT_EQ(parse<State>("direct"), State::direct);
}

// Where the runs of the command table meet, a slip of one row would move a command into its
// neighbour's group or states.
TEST(KeymapCommandTests, AvailabilityAtTheEdgesOfEachRun) {
  struct Case {
    Command command;
    Group group;
    std::vector<State> states;
  };
  // These are the four concrete states in their declared order; anywhere is not listed, even for
  // commands that are available in all of them.
  const std::vector<State> all{State::idle, State::composing, State::converting, State::direct};
  // cancelAndDirectMode stands between rows of the commit group but belongs to the mode group, and
  // unlike englishAutoStyle it is not available in direct.
  const Case cases[] = {
      {Command::englishAutoStyle, Group::mode, all},
      {Command::insertSpace, Group::characters, {State::idle, State::composing, State::converting}},
      {Command::insertFullwidthSpace,
       Group::characters,
       {State::idle, State::composing, State::converting}},
      {Command::convert, Group::composing, {State::composing}},
      {Command::acceptSuggestion, Group::composing, {State::composing}},
      {Command::reconvert, Group::composing, {State::idle}},
      {Command::toHiragana, Group::scripts, {State::composing, State::converting}},
      {Command::switchKanaType, Group::scripts, {State::composing, State::converting}},
      {Command::segmentToHiragana, Group::scripts, {State::converting}},
      {Command::nextCandidate, Group::candidates, {State::composing, State::converting}},
      {Command::lastCandidate, Group::candidates, {State::converting}},
      {Command::associate, Group::candidates, {State::composing, State::converting}},
      {Command::enterBranch, Group::candidates, {State::converting}},
      {Command::nextSegment, Group::segments, {State::converting}},
      {Command::editSegment, Group::segments, {State::converting}},
      {Command::commit, Group::commit, {State::composing, State::converting}},
      {Command::commitFirstSegment, Group::commit, {State::converting}},
      {Command::cancel, Group::commit, {State::composing, State::converting}},
      {Command::cancelAndDirectMode,
       Group::mode,
       {State::idle, State::composing, State::converting}},
      {Command::undoConversionEdit, Group::commit, {State::converting}},
      {Command::undoPrediction, Group::commit, {State::idle}},
      {Command::undoCommit, Group::commit, {State::idle}},
      {Command::forgetCandidate, Group::learning, {State::converting}},
      {Command::forgetLastCommit, Group::learning, {State::idle}},
      {Command::hidePrediction, Group::learning, {State::composing}},
      {Command::openSettings, Group::tools, all},
      {Command::openMenu, Group::tools, all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(name(c.command));
    EXPECT_EQ(group(c.command), c.group);
    const auto found = states(c.command);
    // Comparing vectors makes the order of the states count as well as their membership.
    EXPECT_EQ(std::vector<State>(found.begin(), found.end()), c.states);
  }
}

// Every derived fact checked against what the command's name and group say of it.
TEST(KeymapCommandTests, DerivedFactsOfEveryCommand) {
  std::int64_t modeChanges = 0;
  for (const Command command : allCases<Command>()) {
    const std::string_view commandName = name(command);
    SCOPED_TRACE(commandName);

    const auto available = states(command);
    EXPECT_FALSE(available.empty());
    EXPECT_TRUE(std::is_sorted(available.begin(), available.end()));
    // A command can always be bound to anywhere, although the lookup then answers only in the
    // command's own states.
    EXPECT_TRUE(isAvailable(command, State::anywhere));
    for (const State state : concreteKeymapStates) {
      EXPECT_EQ(isAvailable(command, state),
                std::find(available.begin(), available.end(), state) != available.end());
    }

    const bool inModeGroup = group(command) == Group::mode;
    // The mode group has nine commands, and cancelAndDirectMode is the one that does not count as
    // a mode change, which leaves the eight expected after the loop.
    EXPECT_EQ(changesMode(command), inModeGroup && command != Command::cancelAndDirectMode);
    if (changesMode(command)) {
      ++modeChanges;
      // Together with the total of eight, this ties the mode changes to the values below 8, so a
      // command inserted among them fails here.
      EXPECT_LT(static_cast<int>(command), 8);
    }
    EXPECT_EQ(isTool(command), group(command) == Group::tools);

    const auto style = inputStyle(command);
    // nextInputStyle ends in the same suffix but names no particular style, so it must give no
    // value.
    EXPECT_EQ(style.has_value(),
              commandName.ends_with("Style") && command != Command::nextInputStyle);
    if (style) {
      // For example, englishAutoStyle must give the style named englishAuto.
      EXPECT_EQ(std::string(name(*style)) + "Style", commandName);
      EXPECT_TRUE(changesMode(command));
    }

    const auto kind = paletteKind(command);
    EXPECT_EQ(kind.has_value(), commandName.ends_with("Palette"));
    if (kind) {
      EXPECT_EQ(std::string(name(*kind)) + "Palette", commandName);
    }

    const auto jump = segmentJumpIndex(command);
    constexpr std::string_view jumpPrefix = "jumpToSegment";
    EXPECT_EQ(jump.has_value(), commandName.starts_with(jumpPrefix));
    if (jump) {
      // The index counts from zero and the name from one: jumpToSegment8 gives 7, and 7 + 1
      // matches the "8" left after the prefix. The same 7 must find the command again in the jump
      // table.
      EXPECT_EQ(std::to_string(*jump + 1), commandName.substr(jumpPrefix.size()));
      EXPECT_EQ(keymapSegmentJumps[static_cast<std::size_t>(*jump)], command);
    }
  }
  EXPECT_EQ(modeChanges, 8);
}

}  // namespace
}  // namespace yorune
