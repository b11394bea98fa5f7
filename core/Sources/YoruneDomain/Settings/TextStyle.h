#pragma once

// The options for the look of typed text and for the keyboard, each stored by case name.

#include <array>
#include <ostream>
#include <string_view>

#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {

// Declared by the input modes; these options only pass it through.
enum class AppProfile;

/// The comma and period typed for "、" and "。".
enum class PunctuationStyle { toutenKuten, commaPeriod, toutenPeriod, commaKuten };

constexpr std::array<std::string_view, 4> caseNames(PunctuationStyle) {
  return {"toutenKuten", "commaPeriod", "toutenPeriod", "commaKuten"};
}

/// "、" or the fullwidth comma "，".
std::string_view comma(PunctuationStyle style);
/// "。" or the fullwidth full stop "．".
std::string_view period(PunctuationStyle style);

/// The brackets typed for "「" and "」".
enum class BracketStyle { corner, square };

constexpr std::array<std::string_view, 2> caseNames(BracketStyle) { return {"corner", "square"}; }

/// "「" or the fullwidth "［".
std::string_view open(BracketStyle style);
/// "」" or the fullwidth "］".
std::string_view close(BracketStyle style);

/// What the key of "・" types.
enum class SlashStyle { nakaguro, slash };

constexpr std::array<std::string_view, 2> caseNames(SlashStyle) { return {"nakaguro", "slash"}; }

/// "・" or the fullwidth "／". (Named for its type: a function cannot share the name of the text
/// layer's namespace.)
std::string_view slashText(SlashStyle style);

enum class CharacterWidth { halfwidth, fullwidth };

constexpr std::array<std::string_view, 2> caseNames(CharacterWidth) {
  return {"halfwidth", "fullwidth"};
}

/// The physical keyboard layout.
enum class KeyboardLayout { system, abc, us, dvorak, dvorakQwertyCommand, colemak };

constexpr std::array<std::string_view, 6> caseNames(KeyboardLayout) {
  return {"system", "abc", "us", "dvorak", "dvorakQwertyCommand", "colemak"};
}

/// What the yen key types.
enum class YenKeyPolicy { alwaysBackslash, alwaysYen, backslashInProgramming };

constexpr std::array<std::string_view, 3> caseNames(YenKeyPolicy) {
  return {"alwaysBackslash", "alwaysYen", "backslashInProgramming"};
}

/// "\" (U+005C).
inline constexpr std::string_view yenKeyBackslash = "\\";
/// "¥" (U+00A5).
inline constexpr std::string_view yenKeyYen = "¥";

/// `yenKeyBackslash` or `yenKeyYen` for the focused application's profile; under
/// `backslashInProgramming` the backslash for `programming`, `terminal` and `direct`. Holding
/// Option swaps the two.
std::string_view character(YenKeyPolicy policy, AppProfile profile, bool optionPressed);

/// True exactly when the yen key produces "¥", so that the policy is worth offering.
bool isChoosableYenKey(std::string_view character);

/// How the okurigana of a candidate are written.
enum class OkuriganaStyle { standard, allowed, engine };

constexpr std::array<std::string_view, 3> caseNames(OkuriganaStyle) {
  return {"standard", "allowed", "engine"};
}

std::ostream& operator<<(std::ostream& out, PunctuationStyle style);
std::ostream& operator<<(std::ostream& out, BracketStyle style);
std::ostream& operator<<(std::ostream& out, SlashStyle style);
std::ostream& operator<<(std::ostream& out, CharacterWidth width);
std::ostream& operator<<(std::ostream& out, KeyboardLayout layout);
std::ostream& operator<<(std::ostream& out, YenKeyPolicy policy);
std::ostream& operator<<(std::ostream& out, OkuriganaStyle style);

}  // namespace yorune
