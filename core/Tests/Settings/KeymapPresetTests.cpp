/*
 * Checks the built-in presets, each a text with one tab-separated binding per line, and the
 * keymaps read from them. The texts are pinned by line counts and by the runs they share with the
 * standard one, then compared with what the row reader makes of them. Because that reader drops
 * bad lines silently, a typing slip in a preset would show only as a missing binding, which is why
 * lines are also read one at a time. The remaining tests cover the stored JSON form, the default
 * settings and the recognition of an unchanged preset.
 */
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Settings/KeymapPreset.h"
#include "YoruneDomain/Settings/Settings.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/JSONValue.h"

#include "KeymapTestSupport.h"

namespace yorune {
namespace {

using Command = KeymapCommand;
using State = KeymapState;

using keymaptest::bind;

// Splits at each line feed and keeps empty pieces, so "a\n" gives "a" and an empty line, and an
// empty text gives one empty line. The pieces are views into the text, which has to outlive them.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

struct PresetCount {
  KeymapPreset preset;
  std::size_t lines;
};

// Lines expected in each preset; every line is one binding, so the same number is the size of the
// keymap.
constexpr PresetCount kPresetCounts[] = {
    {KeymapPreset::standard, 78}, {KeymapPreset::windows, 118}, {KeymapPreset::mac, 121},
    {KeymapPreset::emacs, 89},    {KeymapPreset::vim, 91},      {KeymapPreset::atok, 94},
};

TEST(KeymapPresetTests, EveryLineOfEveryPresetIsABinding) {
  // A new preset without a row in the counts stops the test here instead of going unchecked.
  ASSERT_EQ(allCases<KeymapPreset>().size(), std::size(kPresetCounts));
  for (const PresetCount& c : kPresetCounts) {
    SCOPED_TRACE(name(c.preset));
    const std::string_view text = source(c.preset);
    // A final line feed would make splitLines return one more, empty line and upset the count.
    EXPECT_FALSE(text.ends_with('\n'));
    EXPECT_EQ(text.find('\r'), std::string_view::npos);
    const auto lines = splitLines(text);
    EXPECT_EQ(lines.size(), c.lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(i + 1);
      // Reading each line alone shows which one is bad, with its number counted from one in the
      // trace.
      EXPECT_EQ(Keymap::rows(lines[i]).size(), 1U);
    }
    // The variable hides the function of the same name even in its own initializer, so the call
    // must be qualified.
    const Keymap keymap = yorune::keymap(c.preset);
    EXPECT_EQ(keymap.entries().size(), c.lines);
    EXPECT_TRUE(keymap.unknownEntries().empty());
    EXPECT_EQ(keymap.entries(), Keymap::rows(text));
    EXPECT_TRUE(keymap.missingEssentials().empty());
  }
}

TEST(KeymapPresetTests, PresetsShareTheirRunsOfTheStandardLines) {
  const auto standard = splitLines(source(KeymapPreset::standard));
  // The comparison reads count lines of the preset without checking its length, so count must not
  // exceed the lines of either text.
  const auto starts = [&](KeymapPreset preset, std::size_t count) {
    const auto lines = splitLines(source(preset));
    return std::equal(standard.begin(), standard.begin() + count, lines.begin());
  };
  const auto ends = [&](KeymapPreset preset) {
    const auto lines = splitLines(source(preset));
    return std::equal(standard.end() - 8, standard.end(), lines.end() - 8);
  };
  EXPECT_EQ(standard.front(), "anywhere\tCtrl Option ,\topenSettings");
  EXPECT_EQ(standard.back(), "converting\tOption ;\tjumpToSegment8");
  for (const KeymapPreset preset : {KeymapPreset::windows, KeymapPreset::mac, KeymapPreset::atok}) {
    SCOPED_TRACE(name(preset));
    // Fifteen lines match and sixteen do not, so the shared run ends exactly there and growing or
    // shrinking it fails.
    EXPECT_TRUE(starts(preset, 15));
    EXPECT_FALSE(starts(preset, 16));
  }
  // Here the whole standard text of 78 lines comes first, followed by 11 more lines for emacs (89)
  // and 13 for vim (91).
  EXPECT_TRUE(starts(KeymapPreset::emacs, 78));
  EXPECT_TRUE(starts(KeymapPreset::vim, 78));
  EXPECT_TRUE(ends(KeymapPreset::windows));
  EXPECT_TRUE(ends(KeymapPreset::atok));
}

TEST(KeymapPresetTests, TextsKeepTheirSpellingWhileStrokesAreNormalised) {
  // The text has 121 lines, so indexes 113 to 120 are its last eight, the jumps to segments 1 to
  // 8.
  const auto mac = splitLines(source(KeymapPreset::mac));
  EXPECT_EQ(mac[113], "converting\tShift Option a\tjumpToSegment1");
  EXPECT_EQ(mac[120], "converting\tShift Option k\tjumpToSegment8");
  const Keymap macKeymap = keymap(KeymapPreset::mac);
  // The text puts Shift before Option, while the parsed stroke writes its modifiers in one fixed
  // order.
  EXPECT_EQ(macKeymap.entries()[113].stroke.notation(), "Option Shift a");
  EXPECT_EQ(macKeymap.command(KeyStroke::fromNotation("Option Shift a").value(), State::converting),
            Command::jumpToSegment1);

  // Plain letters, digits and "$" in converting; Shift stays on a letter.
  const Keymap vim = keymap(KeymapPreset::vim);
  const auto vimCommand = [&](std::string_view notation) {
    return vim.command(KeyStroke::fromNotation(notation).value(), State::converting);
  };
  EXPECT_EQ(vimCommand("h"), Command::previousSegment);
  EXPECT_EQ(vimCommand("Shift h"), Command::shrinkSegment);
  EXPECT_EQ(vimCommand("0"), Command::firstSegment);
  EXPECT_EQ(vimCommand("$"), Command::lastSegment);
  // Index 83 lies behind the 78 standard lines, so this is one of the lines vim adds.
  EXPECT_EQ(vim.entries()[83].stroke.notation(), "Shift h");
  // Bare letters are harmless here because they are bound in converting, where a binding does not
  // count as blocking typing.
  EXPECT_FALSE(std::any_of(vim.entries().begin(), vim.entries().end(),
                           [](const KeymapEntry& entry) { return entry.blocksTyping(); }));
}

TEST(KeymapPresetTests, EachPresetSurvivesTheStoredForm) {
  for (const KeymapPreset preset : allCases<KeymapPreset>()) {
    SCOPED_TRACE(name(preset));
    const Keymap keymap = yorune::keymap(preset);
    // Goes through actual JSON text rather than only the value tree, so spelling and parsing are
    // covered too.
    const Keymap decoded = Keymap::decode(JSONValue::parse(keymap.encode().prettyText()));
    EXPECT_EQ(decoded, keymap);
    EXPECT_TRUE(decoded.unknownEntries().empty());
    EXPECT_EQ(matchingKeymapPreset(decoded), preset);
  }
}

TEST(KeymapPresetTests, StandardIsTheDefaultKeymap) {
  const Settings settings;
  EXPECT_EQ(settings.keymap, keymap(KeymapPreset::standard));
  EXPECT_EQ(settings.keymap.entries().size(), 78U);
  EXPECT_TRUE(settings.keymap.unknownEntries().empty());
  EXPECT_EQ(matchingKeymapPreset(settings.keymap), KeymapPreset::standard);
  EXPECT_EQ(settings.keymap.command(KeyStroke::fromNotation("Space").value(), State::composing),
            Command::convert);
}

TEST(KeymapPresetTests, MatchingRecognisesOnlyAnUnchangedPreset) {
  for (const KeymapPreset preset : allCases<KeymapPreset>()) {
    SCOPED_TRACE(name(preset));
    Keymap keymap = yorune::keymap(preset);
    EXPECT_EQ(matchingKeymapPreset(keymap), preset);
    // Unknown entries play no part in the match; only the bindings are compared with the preset.
    keymap.setUnknownEntries({JSONValue::number(7)});
    EXPECT_EQ(matchingKeymapPreset(keymap), preset);

    Keymap swapped = keymap;
    // The same bindings in another order are no longer the preset.
    swapped.modifyEntries([](std::vector<KeymapEntry>& e) { std::swap(e[0], e[1]); });
    EXPECT_EQ(matchingKeymapPreset(swapped), std::nullopt);
    Keymap shorter = keymap;
    shorter.modifyEntries([](std::vector<KeymapEntry>& e) { e.pop_back(); });
    EXPECT_EQ(matchingKeymapPreset(shorter), std::nullopt);
    Keymap longer = keymap;
    // Even a repeat of the last binding, which adds no new stroke, ends the match.
    longer.modifyEntries([](std::vector<KeymapEntry>& e) { e.push_back(e.back()); });
    EXPECT_EQ(matchingKeymapPreset(longer), std::nullopt);
  }
  EXPECT_EQ(matchingKeymapPreset(Keymap()), std::nullopt);
}

TEST(KeymapPresetTests, RowsSkipLinesThatAreNoValidBinding) {
  const std::string standard(source(KeymapPreset::standard));
  std::string edited = standard;
  const std::string line45 = "converting\tRight\tenterBranch";
  // The new line is well formed, but nextSegment is not available in composing, so the reader
  // drops it and 78 becomes 77. If the searched line ever leaves the standard text, find returns
  // npos and replace throws.
  edited.replace(edited.find(line45), line45.size(), "composing\tRight\tnextSegment");
  EXPECT_EQ(Keymap::rows(edited).size(), 77U);

  // Only the first and last lines count. States and commands must match exactly, with no stray
  // space, empty field or trailing tab, whereas the notation tolerates other letter case and
  // repeated spaces in its modifiers.
  const auto rows = Keymap::rows(
      "idle\tSpace\tinsertSpace\n"
      "idle \tTab\tinsertSpace\n"
      "idle\t\tTab\tinsertSpace\n"
      "idle\tCtrl+a\tinsertSpace\n"
      "\n\n"
      "Idle\tTab\tinsertSpace\n"
      "idle\tTab\tInsertSpace\n"
      "idle\tTab\n"
      "idle\tTab\tinsertSpace\t\n"
      "anywhere\tHyper a\topenMenu\n"
      "anywhere\tctrl  SHIFT a\topenMenu\n");
  EXPECT_EQ(rows,
            (std::vector<KeymapEntry>{bind(State::idle, "Space", Command::insertSpace),
                                      bind(State::anywhere, "Ctrl Shift a", Command::openMenu)}));

  // A carriage return before a line feed makes one character of the two, so nothing splits.
  EXPECT_TRUE(Keymap::rows("idle\tSpace\tinsertSpace\r\nidle\tTab\tinsertSpace").empty());
  // The pair is followed by a lone line feed, which does split. The first piece still carries the
  // pair after its command name and fails, so only the Tab line is read.
  EXPECT_EQ(Keymap::rows("idle\tSpace\tinsertSpace\r\n\nidle\tTab\tinsertSpace").size(), 1U);
  EXPECT_TRUE(Keymap::rows("").empty());
}

TEST(KeymapPresetTests, PresetNames) {
  for (const KeymapPreset preset : allCases<KeymapPreset>()) {
    EXPECT_EQ(parse<KeymapPreset>(name(preset)), preset);
  }
  EXPECT_EQ(name(KeymapPreset::atok), "atok");
  EXPECT_EQ(parse<KeymapPreset>("Standard"), std::nullopt);
}

}  // namespace
}  // namespace yorune
