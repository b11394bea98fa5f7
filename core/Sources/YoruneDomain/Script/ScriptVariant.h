#pragma once

// The five script renderings of what is being typed, offered as variant candidates.

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/JSONValue.h"

namespace yorune {

class Composition;

/// Stored by case name; the cases in display order.
enum class ScriptVariant { hiragana, katakana, halfwidthKatakana, fullwidthRoman, halfwidthRoman };

constexpr std::array<std::string_view, 5> caseNames(ScriptVariant) {
  return {"hiragana", "katakana", "halfwidthKatakana", "fullwidthRoman", "halfwidthRoman"};
}

/// The label shown to the user: "ひらがな", "カタカナ", "ｶﾀｶﾅ", "全角英数" or "半角英数".
std::string_view label(ScriptVariant variant);

/// True for the two renderings of the typed keys, `fullwidthRoman` and `halfwidthRoman`.
bool isAlphanumeric(ScriptVariant variant);

/// The composition in this script. The kana variants render the reading (the kana followed by
/// the pending romaji, a lone pending "n" as "ん"; possibly empty, never none); the roman variants
/// render the typed keys as typed, or in full-width ASCII, and are none when key tracking is off
/// or no key was typed.
std::optional<std::string> apply(ScriptVariant variant, const Composition& to);

/// The case name as a JSON string.
JSONValue encode(ScriptVariant variant);

/// The variant a JSON string names. Throws `DecodingError` for a value that is not a string or a
/// string that is no case name (exact, case-sensitive).
ScriptVariant decodeScriptVariant(const JSONValue& value);

std::ostream& operator<<(std::ostream& out, ScriptVariant variant);

}  // namespace yorune
