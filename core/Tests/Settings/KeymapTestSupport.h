#pragma once

// Bindings written the way the keymap tests read best: a state, a notation and a command.

#include <string_view>

#include <gtest/gtest.h>

#include "YoruneDomain/Settings/KeyStroke.h"
#include "YoruneDomain/Settings/Keymap.h"

namespace yorune::keymaptest {

/// The stroke a notation names; a notation that does not read fails the calling test.
inline KeyStroke stroke(std::string_view notation) {
  const auto parsed = KeyStroke::fromNotation(notation);
  EXPECT_TRUE(parsed.has_value()) << notation;
  return parsed.value_or(KeyStroke{});
}

inline KeymapEntry bind(KeymapState state, std::string_view notation, KeymapCommand command) {
  return KeymapEntry{state, stroke(notation), command};
}

}  // namespace yorune::keymaptest
