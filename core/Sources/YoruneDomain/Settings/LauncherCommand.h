#pragma once

// A launcher command: a candidate that opens an application, an address or a file, or runs a
// shortcut.

#include <array>
#include <cstddef>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/FunctionRef.h"
#include "YoruneDomain/Support/JSONValue.h"
#include "YoruneDomain/Support/UUIDText.h"

namespace yorune {

/// One command of the user's list. Carrying it out belongs to the application; the library only
/// decides which stored commands a reading offers, so typed or candidate text never reaches a
/// target.
struct LauncherCommand {
  /// What the command's target is; stored by case name, the cases in display order.
  enum class Kind { openApplication, openURL, openFile, runShortcut };

  /// A UUID text.
  std::string id;
  /// The reading that offers the command.
  std::string reading;
  /// Shown in the candidate after the command mark.
  std::string title;
  Kind kind = Kind::openApplication;
  /// The application, address, file path or shortcut name, as the application reads it per kind.
  std::string target;
  /// A disabled command stays in the list but is never offered.
  bool isEnabled = true;

  /// True when, in this order: `id` is a UUID text; the reading normalises; the title holds
  /// something besides space separators and tabs, has at most 40 characters and no tab or line
  /// break; and `isValidTarget(target, kind)`.
  bool isValid() const;

  /// True when the target has 1 to 2048 characters and no control scalar (Cc, NUL included);
  /// an `openURL` target must moreover be a strict absolute address with a host whose scheme,
  /// lowercased, is one of `DefaultSettings::commandURLSchemes()`. Any other text without control
  /// scalars is a valid target of the other kinds.
  static bool isValidTarget(std::string_view target, Kind kind);

  /// `DefaultSettings::commandCandidateMark` ("▶ ") followed by the title.
  std::string candidateText() const;

  /// The title of a candidate text: without its leading "▶ " when it has one, else unchanged.
  static std::string titleOfCandidateText(std::string_view text);

  /// Requires "reading", "title", "kind" and "target"; an absent "id" takes a fresh identifier
  /// from `makeID`, an absent "isEnabled" is true. Validity is not checked. Throws
  /// `DecodingError` for a missing key, a wrong type or an unknown kind.
  static LauncherCommand decode(const JSONValue& value,
                                FunctionRef<std::string()> makeID = randomUUIDText);
  /// All six keys, always.
  JSONValue encode() const;

  /// All six fields; `id` byte for byte, the other texts under canonical equivalence.
  bool operator==(const LauncherCommand& other) const;
};

constexpr std::array<std::string_view, 4> caseNames(LauncherCommand::Kind) {
  return {"openApplication", "openURL", "openFile", "runShortcut"};
}

std::ostream& operator<<(std::ostream& out, LauncherCommand::Kind kind);

/// "LauncherCommand(readingLength: N, titleLength: M)"; never the texts.
std::string description(const LauncherCommand& command);
std::ostream& operator<<(std::ostream& out, const LauncherCommand& command);

namespace LauncherCommands {

/// The commands to offer for `reading`, in list order: every enabled, valid command whose
/// normalised reading equals `reading`. The given reading is compared as it is, so callers pass
/// a normalised one.
std::vector<LauncherCommand> matching(std::string_view reading,
                                      std::span<const LauncherCommand> commands);

}  // namespace LauncherCommands

}  // namespace yorune

template <>
struct std::hash<yorune::LauncherCommand> {
  std::size_t operator()(const yorune::LauncherCommand& command) const noexcept;
};
