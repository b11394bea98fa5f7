/*
 * Renders a composition in one of five scripts and gives each script its user-facing label, its
 * kana-or-roman flag and its JSON form. The kana renderings start from the conversion reading and
 * always give a text, while the roman ones start from the raw keys and can give none. Stored and
 * streamed forms use the case name, so neither depends on the label.
 */
#include "YoruneDomain/Script/ScriptVariant.h"

#include "YoruneDomain/Romaji/Composition.h"
#include "YoruneDomain/Script/KanaWidth.h"
#include "YoruneDomain/Support/Decoding.h"
#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {

std::string_view label(ScriptVariant variant) {
  switch (variant) {
    case ScriptVariant::hiragana:
      return "ひらがな";
    case ScriptVariant::katakana:
      return "カタカナ";
    case ScriptVariant::halfwidthKatakana:
      return "ｶﾀｶﾅ";
    case ScriptVariant::fullwidthRoman:
      return "全角英数";
    case ScriptVariant::halfwidthRoman:
      return "半角英数";
  }
  // Reached only for a value outside the enumerators.
  return {};
}

bool isAlphanumeric(ScriptVariant variant) {
  switch (variant) {
    case ScriptVariant::hiragana:
    case ScriptVariant::katakana:
    case ScriptVariant::halfwidthKatakana:
      return false;
    case ScriptVariant::fullwidthRoman:
    case ScriptVariant::halfwidthRoman:
      return true;
  }
  return false;
}

std::optional<std::string> apply(ScriptVariant variant, const Composition& to) {
  switch (variant) {
    case ScriptVariant::hiragana:
      return to.conversionReading();
    case ScriptVariant::katakana:
      return KanaWidth::katakana(to.conversionReading());
    case ScriptVariant::halfwidthKatakana:
      // Half-width kana exist only as katakana, so the reading is turned into katakana first.
      return KanaWidth::halfwidthKatakana(KanaWidth::katakana(to.conversionReading()));
    case ScriptVariant::fullwidthRoman:
      // Presence is tested before the dereference. Empty keys give none, whereas an empty reading
      // still gives an empty string.
      if (!to.rawKeys() || to.rawKeys()->empty()) return std::nullopt;
      return KanaWidth::fullwidthASCII(*to.rawKeys());
    case ScriptVariant::halfwidthRoman:
      if (!to.rawKeys() || to.rawKeys()->empty()) return std::nullopt;
      return *to.rawKeys();
  }
  return std::nullopt;
}

JSONValue encode(ScriptVariant variant) { return decoding::encodeCase(variant); }

ScriptVariant decodeScriptVariant(const JSONValue& value) {
  return decoding::enumeration<ScriptVariant>(value, "ScriptVariant");
}

std::ostream& operator<<(std::ostream& out, ScriptVariant variant) {
  return out << "ScriptVariant." << name(variant);
}

}  // namespace yorune
