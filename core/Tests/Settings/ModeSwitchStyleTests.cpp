#include <optional>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Settings/KeymapPreset.h"
#include "YoruneDomain/Settings/ModeSwitchStyle.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/JSONValue.h"

#include "KeymapTestSupport.h"

namespace yorune {
namespace {

using Command = KeymapCommand;
using State = KeymapState;

using keymaptest::bind;

TEST(ModeSwitchStyleTests, SwitchingTheStandardPresetToSingle) {
  const Keymap standard = keymap(KeymapPreset::standard);
  EXPECT_EQ(currentModeSwitchStyle(standard), ModeSwitchStyle::separate);

  const Keymap single = applied(ModeSwitchStyle::single, standard);
  std::vector<KeymapEntry> expected = standard.entries();
  expected.erase(expected.begin() + 9, expected.begin() + 11);
  expected.push_back(bind(State::anywhere, "Eisu", Command::toggleMode));
  expected.push_back(bind(State::anywhere, "Kana", Command::toggleMode));
  EXPECT_EQ(single.entries(), expected);
  EXPECT_EQ(currentModeSwitchStyle(single), ModeSwitchStyle::single);
  EXPECT_EQ(single.command(KeyStroke::fromNotation("Kana").value(), State::idle),
            Command::toggleMode);
  EXPECT_EQ(single.command(KeyStroke::fromNotation("Option Kana").value(), State::idle),
            Command::nextInputStyle);
  EXPECT_EQ(matchingKeymapPreset(single), std::nullopt);

  Keymap extra = single;
  extra.modifyEntries([](std::vector<KeymapEntry>& entries) {
    entries.push_back(bind(State::anywhere, "Kana", Command::openMenu));
  });
  EXPECT_EQ(currentModeSwitchStyle(extra), std::nullopt);

  // Back to separate: the same bindings as the preset, now at the end.
  const Keymap separate = applied(ModeSwitchStyle::separate, single);
  EXPECT_EQ(currentModeSwitchStyle(separate), ModeSwitchStyle::separate);
  EXPECT_EQ(separate.entries().size(), standard.entries().size());
  EXPECT_EQ(separate.entries().back(), bind(State::anywhere, "Kana", Command::japaneseMode));
}

TEST(ModeSwitchStyleTests, AppliedTouchesOnlyAnywhereBindingsOfThePlainKeys) {
  const Keymap keymap({bind(State::anywhere, "Option Kana", Command::nextInputStyle),
                       bind(State::converting, "Eisu", Command::commit),
                       bind(State::anywhere, "Eisu", Command::openMenu),
                       bind(State::anywhere, "Shift Eisu", Command::directMode),
                       bind(State::anywhere, "Kana", Command::kanaStyle)},
                      {JSONValue::string("kept")});
  const Keymap result = applied(ModeSwitchStyle::separate, keymap);
  EXPECT_EQ(result.entries(),
            (std::vector<KeymapEntry>{bind(State::anywhere, "Option Kana", Command::nextInputStyle),
                                      bind(State::converting, "Eisu", Command::commit),
                                      bind(State::anywhere, "Shift Eisu", Command::directMode),
                                      bind(State::anywhere, "Eisu", Command::directMode),
                                      bind(State::anywhere, "Kana", Command::japaneseMode)}));
  EXPECT_EQ(result.unknownEntries(), keymap.unknownEntries());
  EXPECT_EQ(result.command(KeyStroke::fromNotation("Eisu").value(), State::converting),
            Command::commit);
  EXPECT_EQ(result.command(KeyStroke::fromNotation("Eisu").value(), State::idle),
            Command::directMode);
}

TEST(ModeSwitchStyleTests, CurrentComparesTheBindingsAsASet) {
  const Keymap repeated({bind(State::anywhere, "Kana", Command::toggleMode),
                         bind(State::idle, "Eisu", Command::directMode),
                         bind(State::anywhere, "Eisu", Command::toggleMode),
                         bind(State::anywhere, "Kana", Command::toggleMode)});
  EXPECT_EQ(currentModeSwitchStyle(repeated), ModeSwitchStyle::single);

  struct Case {
    std::vector<KeymapEntry> entries;
    std::optional<ModeSwitchStyle> style;
  };
  const Case cases[] = {
      {{}, std::nullopt},
      {{bind(State::anywhere, "Eisu", Command::directMode)}, std::nullopt},
      {{bind(State::anywhere, "Kana", Command::japaneseMode),
        bind(State::anywhere, "Eisu", Command::directMode)},
       ModeSwitchStyle::separate},
      {{bind(State::anywhere, "Kana", Command::japaneseMode),
        bind(State::anywhere, "Eisu", Command::toggleMode)},
       std::nullopt},
      {{bind(State::idle, "Kana", Command::toggleMode),
        bind(State::idle, "Eisu", Command::toggleMode)},
       std::nullopt},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(currentModeSwitchStyle(Keymap(cases[i].entries)), cases[i].style);
  }
}

TEST(ModeSwitchStyleTests, Names) {
  EXPECT_EQ(recommendedModeSwitchStyle, ModeSwitchStyle::separate);
  EXPECT_EQ(allCases<ModeSwitchStyle>(),
            (std::array{ModeSwitchStyle::separate, ModeSwitchStyle::single}));
  EXPECT_EQ(parse<ModeSwitchStyle>("single"), ModeSwitchStyle::single);
  EXPECT_EQ(parse<ModeSwitchStyle>("Single"), std::nullopt);
}

}  // namespace
}  // namespace yorune
