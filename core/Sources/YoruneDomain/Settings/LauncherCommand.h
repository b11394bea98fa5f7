#pragma once

// A launcher command: a candidate that opens an application, an address or a file, or runs a
// shortcut.

#include <array>
#include <ostream>
#include <string_view>

namespace yorune {

struct LauncherCommand {
  /// What the command's target is; stored by case name, the cases in display order.
  enum class Kind { openApplication, openURL, openFile, runShortcut };
};

constexpr std::array<std::string_view, 4> caseNames(LauncherCommand::Kind) {
  return {"openApplication", "openURL", "openFile", "runShortcut"};
}

std::ostream& operator<<(std::ostream& out, LauncherCommand::Kind kind);

}  // namespace yorune
