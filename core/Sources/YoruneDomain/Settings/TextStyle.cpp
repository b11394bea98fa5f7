/*
 * Turns the style options into the text they stand for and picks the character of the yen key.
 * Each style function is a plain switch over its enumeration, and the views returned refer to
 * string literals or constants, so callers may keep them without copying. The yen key is decided
 * in two steps, first by policy and profile, then by the Option key.
 */
#include "YoruneDomain/Settings/TextStyle.h"

#include "YoruneDomain/Input/InputMode.h"
#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {

std::string_view comma(PunctuationStyle style) {
  switch (style) {
    case PunctuationStyle::toutenKuten:
    case PunctuationStyle::toutenPeriod:
      return "、";
    case PunctuationStyle::commaPeriod:
    case PunctuationStyle::commaKuten:
      return "，";
  }
  // Every named style has returned above; this covers a value outside the enumeration, and the
  // functions below end the same way.
  return "、";
}

std::string_view period(PunctuationStyle style) {
  switch (style) {
    case PunctuationStyle::toutenKuten:
    case PunctuationStyle::commaKuten:
      return "。";
    case PunctuationStyle::commaPeriod:
    case PunctuationStyle::toutenPeriod:
      return "．";
  }
  return "。";
}

std::string_view open(BracketStyle style) {
  switch (style) {
    case BracketStyle::corner:
      return "「";
    case BracketStyle::square:
      return "［";
  }
  return "「";
}

std::string_view close(BracketStyle style) {
  switch (style) {
    case BracketStyle::corner:
      return "」";
    case BracketStyle::square:
      return "］";
  }
  return "」";
}

std::string_view slashText(SlashStyle style) {
  switch (style) {
    case SlashStyle::nakaguro:
      return "・";
    case SlashStyle::slash:
      return "／";
  }
  return "・";
}

std::string_view character(YenKeyPolicy policy, AppProfile profile, bool optionPressed) {
  bool backslash = true;
  switch (policy) {
    case YenKeyPolicy::alwaysBackslash:
      backslash = true;
      break;
    case YenKeyPolicy::alwaysYen:
      backslash = false;
      break;
    // Only this policy looks at the profile. The inner switch names every profile it handles and
    // has no default, so a new profile needs a place in one of the two groups; otherwise it keeps
    // the initial backslash.
    case YenKeyPolicy::backslashInProgramming:
      switch (profile) {
        case AppProfile::programming:
        case AppProfile::terminal:
        case AppProfile::direct:
          backslash = true;
          break;
        case AppProfile::standard:
        case AppProfile::imeOff:
        case AppProfile::imeOn:
        case AppProfile::remembersMode:
          backslash = false;
          break;
      }
      break;
  }
  // The swap comes after the policy and so reverses the fixed ones too: `alwaysYen` with Option
  // held gives the backslash.
  if (optionPressed) backslash = !backslash;
  return backslash ? yenKeyBackslash : yenKeyYen;
}

// Compares bytes, so only U+00A5 matches; the fullwidth yen sign U+FFE5 does not.
bool isChoosableYenKey(std::string_view character) { return character == yenKeyYen; }

std::ostream& operator<<(std::ostream& out, PunctuationStyle style) { return out << name(style); }
std::ostream& operator<<(std::ostream& out, BracketStyle style) { return out << name(style); }
std::ostream& operator<<(std::ostream& out, SlashStyle style) { return out << name(style); }
std::ostream& operator<<(std::ostream& out, CharacterWidth width) { return out << name(width); }
std::ostream& operator<<(std::ostream& out, KeyboardLayout layout) { return out << name(layout); }
std::ostream& operator<<(std::ostream& out, YenKeyPolicy policy) { return out << name(policy); }
std::ostream& operator<<(std::ostream& out, OkuriganaStyle style) { return out << name(style); }

}  // namespace yorune
