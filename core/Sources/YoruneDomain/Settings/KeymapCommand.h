#pragma once

// The input states a binding applies in and the commands a key stroke can run.

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>

#include "YoruneDomain/Input/InputMode.h"
#include "YoruneDomain/Palette/PaletteItem.h"

namespace yorune {

/// Where a binding applies. `anywhere` is no state the application is ever in: a binding in it
/// applies in every concrete state in which its command is available.
enum class KeymapState { anywhere, idle, composing, converting, direct };

constexpr std::array<std::string_view, 5> caseNames(KeymapState) {
  return {"anywhere", "idle", "composing", "converting", "direct"};
}

/// The states the application is ever in, in this order.
inline constexpr std::array<KeymapState, 4> concreteKeymapStates{
    KeymapState::idle, KeymapState::composing, KeymapState::converting, KeymapState::direct};

/// The group of a command; declaration order is display order.
enum class KeymapCommandGroup {
  mode,
  characters,
  composing,
  scripts,
  candidates,
  segments,
  commit,
  learning,
  tools,
};

constexpr std::array<std::string_view, 9> caseNames(KeymapCommandGroup) {
  return {"mode",     "characters", "composing", "scripts", "candidates",
          "segments", "commit",     "learning",  "tools"};
}

/// What a key stroke runs; stored by case name. Declaration order is display order.
enum class KeymapCommand {
#define YORUNE_KEYMAP_COMMAND(name, group, idle, composing, converting, direct) name,
#include "YoruneDomain/Settings/KeymapCommands.inc"
#undef YORUNE_KEYMAP_COMMAND
};

constexpr auto caseNames(KeymapCommand) {
  return std::array{
#define YORUNE_KEYMAP_COMMAND(name, group, idle, composing, converting, direct) \
  std::string_view(#name),
#include "YoruneDomain/Settings/KeymapCommands.inc"
#include "YoruneDomain/Support/Enumeration.h"
#undef YORUNE_KEYMAP_COMMAND
  };
}

/// `jumpToSegment1` to `jumpToSegment8` in order.
inline constexpr std::array<KeymapCommand, 8> keymapSegmentJumps{
    KeymapCommand::jumpToSegment1, KeymapCommand::jumpToSegment2, KeymapCommand::jumpToSegment3,
    KeymapCommand::jumpToSegment4, KeymapCommand::jumpToSegment5, KeymapCommand::jumpToSegment6,
    KeymapCommand::jumpToSegment7, KeymapCommand::jumpToSegment8};

KeymapCommandGroup group(KeymapCommand command);

/// The concrete states the command is available in, in the order of `concreteKeymapStates`;
/// never `anywhere`.
std::span<const KeymapState> states(KeymapCommand command);

/// Always true for `anywhere`; otherwise whether `states` holds the state.
bool isAvailable(KeymapCommand command, KeymapState in);

/// True for the eight commands that change the input mode or style (`japaneseMode` to
/// `englishAutoStyle`); `cancelAndDirectMode`, though in the mode group, is not one of them.
bool changesMode(KeymapCommand command);

/// True exactly for the tools group.
bool isTool(KeymapCommand command);

/// The input style a style command selects; none for every other command, `nextInputStyle`
/// included.
std::optional<InputStyle> inputStyle(KeymapCommand command);

/// The palette a palette command opens; none for every other command.
std::optional<PaletteItem::Kind> paletteKind(KeymapCommand command);

/// The position 0 to 7 in `keymapSegmentJumps`; none for every other command.
std::optional<std::int64_t> segmentJumpIndex(KeymapCommand command);

std::ostream& operator<<(std::ostream& out, KeymapState state);
std::ostream& operator<<(std::ostream& out, KeymapCommandGroup group);
std::ostream& operator<<(std::ostream& out, KeymapCommand command);

}  // namespace yorune
