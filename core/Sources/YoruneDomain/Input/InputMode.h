#pragma once

// Where the input method is typing and in which mode: the input mode and style, the profile of
// the focused application, and the facts about the focused text field.

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {

/// Japanese input or direct (unconverted) input.
enum class InputMode { japanese, direct };

constexpr std::array<std::string_view, 2> caseNames(InputMode) { return {"japanese", "direct"}; }

/// How typed keys become text.
enum class InputStyle { romaji, kana, english, englishAuto };

constexpr std::array<std::string_view, 4> caseNames(InputStyle) {
  return {"romaji", "kana", "english", "englishAuto"};
}

/// True for the styles that type Latin letters: `english` and `englishAuto`.
bool typesLetters(InputStyle style);

/// The mode to take when an application gains focus.
struct ModeOnFocus {
  enum class Kind { fixed, unchanged, remembered };

  Kind kind = Kind::unchanged;
  /// The payload of `fixed`; `japanese` for the other cases.
  InputMode mode = InputMode::japanese;

  static ModeOnFocus fixed(InputMode mode) { return {Kind::fixed, mode}; }
  static ModeOnFocus unchanged() { return {Kind::unchanged, InputMode::japanese}; }
  static ModeOnFocus remembered() { return {Kind::remembered, InputMode::japanese}; }

  bool operator==(const ModeOnFocus&) const = default;
};

constexpr std::array<std::string_view, 3> caseNames(ModeOnFocus::Kind) {
  return {"fixed", "unchanged", "remembered"};
}

/// The per-application profile that the user's profile rules choose.
enum class AppProfile { standard, programming, terminal, direct, imeOff, imeOn, remembersMode };

constexpr std::array<std::string_view, 7> caseNames(AppProfile) {
  return {"standard", "programming", "terminal", "direct", "imeOff", "imeOn", "remembersMode"};
}

/// `fixed(direct)` for `imeOff`, `fixed(japanese)` for `imeOn`, `remembered` for
/// `remembersMode`, `unchanged` for the others.
ModeOnFocus modeOnFocus(AppProfile profile);
/// True for `programming`, `terminal` and `direct`.
bool prefersHalfwidthSymbols(AppProfile profile);
/// True for `imeOff`, `imeOn` and `remembersMode`.
bool setsModeOnFocus(AppProfile profile);

/// The facts about the focused text field.
struct InputContext {
  AppProfile profile = AppProfile::standard;
  /// A password field.
  bool isSecure = false;
  /// The text before the caret, when the field tells it.
  std::optional<std::string> precedingText{};
  std::optional<std::string> applicationID{};
  bool canReplacePrecedingText = false;
  bool canOpenMenu = false;
  bool canReadSelectionForRegistration = false;

  /// Field by field; texts compare under canonical equivalence.
  bool operator==(const InputContext& other) const;
};

/// "InputContext(profile: terminal, isSecure: false, precedingTextLength: 3)": the preceding text
/// only by its character count (0 when absent).
std::string description(const InputContext& context);

std::ostream& operator<<(std::ostream& out, InputMode mode);
std::ostream& operator<<(std::ostream& out, InputStyle style);
std::ostream& operator<<(std::ostream& out, AppProfile profile);
std::ostream& operator<<(std::ostream& out, const ModeOnFocus& mode);
std::ostream& operator<<(std::ostream& out, const InputContext& context);

}  // namespace yorune
