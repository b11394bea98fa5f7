#pragma once

// The palette window's fixed key table, separate from the user's keymap.

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "YoruneDomain/Input/KeyEvent.h"
#include "YoruneDomain/Settings/KeyStroke.h"
#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {

/// What a key asks the palette to do; the application carries it out.
enum class PaletteCommand {
  insert,
  insertAndContinue,
  moveUp,
  moveDown,
  moveLeft,
  moveRight,
  pageUp,
  pageDown,
  first,
  last,
  nextSection,
  previousSection,
  switchKind,
  skinTone,
  pin,
  deleteBackward,
  cancel,
};

constexpr std::array<std::string_view, 17> caseNames(PaletteCommand) {
  return {"insert",      "insertAndContinue",
          "moveUp",      "moveDown",
          "moveLeft",    "moveRight",
          "pageUp",      "pageDown",
          "first",       "last",
          "nextSection", "previousSection",
          "switchKind",  "skinTone",
          "pin",         "deleteBackward",
          "cancel"};
}

namespace PaletteKeymap {

/// One binding of the table.
struct Row {
  KeyStroke stroke{};
  PaletteCommand command = PaletteCommand::insert;

  bool operator==(const Row&) const = default;
};

/// The 17 bindings, one per command, none with the Command flag; built once.
std::span<const Row> standard();

/// The command of the first row whose stroke equals the event's stroke, all four flags compared
/// exactly; none when the event yields no stroke (the yen key, a whitespace character) or no row
/// matches.
std::optional<PaletteCommand> command(const KeyEvent& event);

/// The stroke of the first row bound to `command`.
std::optional<KeyStroke> stroke(PaletteCommand command);

}  // namespace PaletteKeymap
}  // namespace yorune
