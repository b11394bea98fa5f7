/*
 * Answers what a keymap command belongs to, where it can run, and which input style, palette or
 * segment index it selects. Group and availability come from one constant table indexed by the
 * command's enumerator value. A row's availability bits are tested one at a time by `isAvailable`,
 * while `states` uses them together to pick a prebuilt list. The remaining lookups compare against
 * particular commands and return no value for the rest.
 */
#include "YoruneDomain/Settings/KeymapCommand.h"

#include <cstddef>

#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {
namespace {

struct CommandFacts {
  KeymapCommandGroup group;
  // Bit i set: available in concreteKeymapStates[i].
  std::uint8_t states;
};

// The macro ignores `name`, so only position ties a row to its command: rows must stay in
// enumerator order. Flags 1, 1, 0, 1 give 1 + 2 + 8 = 11.
constexpr CommandFacts kCommandFacts[] = {
#define YORUNE_KEYMAP_COMMAND(name, group, idle, composing, converting, direct) \
  {KeymapCommandGroup::group,                                                   \
   static_cast<std::uint8_t>((idle) | (composing) << 1 | (converting) << 2 | (direct) << 3)},
#include "YoruneDomain/Settings/KeymapCommands.inc"
#undef YORUNE_KEYMAP_COMMAND
};

// Catches a missing or extra row, but not two rows in swapped order.
static_assert(std::size(kCommandFacts) == caseNames(KeymapCommand{}).size());

// The concrete states of every set of availability bits, so that `states` hands out a view of a
// constant without allocating.
struct StateList {
  std::array<KeymapState, 4> states{};
  // Slots of `states` from `count` on are filler and must not be read.
  std::size_t count = 0;
};

constexpr std::array<StateList, 16> makeStateLists() {
  std::array<StateList, 16> lists{};
  for (std::size_t bits = 0; bits < lists.size(); ++bits) {
    for (std::size_t i = 0; i < concreteKeymapStates.size(); ++i) {
      // Bits 5 (binary 0101) store concrete states 0 and 2, leaving `count` at 2.
      if ((bits >> i) & 1U) lists[bits].states[lists[bits].count++] = concreteKeymapStates[i];
    }
  }
  return lists;
}

constexpr std::array<StateList, 16> kStateLists = makeStateLists();

const CommandFacts& facts(KeymapCommand command) {
  return kCommandFacts[static_cast<std::size_t>(command)];
}

}  // namespace

KeymapCommandGroup group(KeymapCommand command) { return facts(command).group; }

std::span<const KeymapState> states(KeymapCommand command) {
  const StateList& list = kStateLists[facts(command).states];
  // The span points into static storage, so it never dangles; it is empty when no bit is set.
  return {list.states.data(), list.count};
}

bool isAvailable(KeymapCommand command, KeymapState in) {
  // Must precede the subtraction below, which would wrap around for `anywhere` and make the shift
  // invalid.
  if (in == KeymapState::anywhere) return true;
  // The concrete states follow `anywhere` in declaration order.
  const auto bit = static_cast<unsigned>(in) - 1U;
  return ((facts(command).states >> bit) & 1U) != 0;
}

bool changesMode(KeymapCommand command) {
  return group(command) == KeymapCommandGroup::mode &&
         command != KeymapCommand::cancelAndDirectMode;
}

bool isTool(KeymapCommand command) { return group(command) == KeymapCommandGroup::tools; }

std::optional<InputStyle> inputStyle(KeymapCommand command) {
  if (command == KeymapCommand::romajiStyle) return InputStyle::romaji;
  if (command == KeymapCommand::kanaStyle) return InputStyle::kana;
  if (command == KeymapCommand::englishStyle) return InputStyle::english;
  if (command == KeymapCommand::englishAutoStyle) return InputStyle::englishAuto;
  return std::nullopt;
}

std::optional<PaletteItem::Kind> paletteKind(KeymapCommand command) {
  if (command == KeymapCommand::emojiPalette) return PaletteItem::Kind::emoji;
  if (command == KeymapCommand::symbolPalette) return PaletteItem::Kind::symbol;
  if (command == KeymapCommand::kaomojiPalette) return PaletteItem::Kind::kaomoji;
  return std::nullopt;
}

std::optional<std::int64_t> segmentJumpIndex(KeymapCommand command) {
  for (std::size_t i = 0; i < keymapSegmentJumps.size(); ++i) {
    if (keymapSegmentJumps[i] == command) return static_cast<std::int64_t>(i);
  }
  return std::nullopt;
}

std::ostream& operator<<(std::ostream& out, KeymapState state) { return out << name(state); }

std::ostream& operator<<(std::ostream& out, KeymapCommandGroup group) { return out << name(group); }

std::ostream& operator<<(std::ostream& out, KeymapCommand command) { return out << name(command); }

}  // namespace yorune
