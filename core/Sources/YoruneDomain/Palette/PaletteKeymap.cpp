/*
 * Keeps the palette's key bindings in one table and searches it in both directions, from key event
 * to command and from command to stroke. Both searches run from the top and stop at the first
 * match, so row order would decide between duplicates.
 */
#include "YoruneDomain/Palette/PaletteKeymap.h"

#include <vector>

namespace yorune {
namespace {

using Key = KeyStroke::Key;

// Lets a table row name only the modifiers it needs; the others stay false.
struct Flags {
  bool shift = false;
  bool control = false;
  bool option = false;
};

// The closing `false` is the Command flag.
PaletteKeymap::Row bind(Key key, Flags flags, PaletteCommand command) {
  return {KeyStroke{std::move(key), flags.shift, flags.control, flags.option, false}, command};
}

// Built on the first call and kept until the program ends, so the span from standard() stays
// valid.
const std::vector<PaletteKeymap::Row>& rows() {
  static const std::vector<PaletteKeymap::Row> table{
      bind(Key::enter(), {}, PaletteCommand::insert),
      bind(Key::enter(), {.shift = true}, PaletteCommand::insertAndContinue),
      bind(Key::up(), {}, PaletteCommand::moveUp),
      bind(Key::down(), {}, PaletteCommand::moveDown),
      bind(Key::left(), {}, PaletteCommand::moveLeft),
      bind(Key::right(), {}, PaletteCommand::moveRight),
      bind(Key::pageUp(), {}, PaletteCommand::pageUp),
      bind(Key::pageDown(), {}, PaletteCommand::pageDown),
      bind(Key::home(), {}, PaletteCommand::first),
      bind(Key::end(), {}, PaletteCommand::last),
      bind(Key::tab(), {}, PaletteCommand::nextSection),
      bind(Key::tab(), {.shift = true}, PaletteCommand::previousSection),
      bind(Key::tab(), {.control = true}, PaletteCommand::switchKind),
      bind(Key::enter(), {.option = true}, PaletteCommand::skinTone),
      bind(Key::character("d"), {.control = true}, PaletteCommand::pin),
      bind(Key::backspace(), {}, PaletteCommand::deleteBackward),
      bind(Key::escape(), {}, PaletteCommand::cancel),
  };
  return table;
}

}  // namespace

std::span<const PaletteKeymap::Row> PaletteKeymap::standard() { return rows(); }

std::optional<PaletteCommand> PaletteKeymap::command(const KeyEvent& event) {
  const std::optional<KeyStroke> stroke = KeyStroke::from(event);
  if (!stroke) return std::nullopt;
  for (const Row& row : rows()) {
    // Modifiers must match exactly: Shift+Tab finds previousSection, but Control+Shift+Tab finds
    // nothing.
    if (row.stroke == *stroke) return row.command;
  }
  return std::nullopt;
}

std::optional<KeyStroke> PaletteKeymap::stroke(PaletteCommand command) {
  for (const Row& row : rows()) {
    if (row.command == command) return row.stroke;
  }
  return std::nullopt;
}

}  // namespace yorune
