/*
 * Turns a converted word and its reading into extra candidates by expanding user-editable
 * templates such as `「{text}」`. Macros come from the preset table or from stored JSON; `results`
 * then filters out the disabled, invalid and redundant ones and expands the rest in list order.
 * Decoding doesn't validate, so an invalid macro can exist and is skipped only when results are
 * made. Equality and hashing both treat canonically equivalent texts as the same and must be
 * changed together.
 */
#include "YoruneDomain/Input/ConversionMacro.h"

#include <array>
#include <ostream>
#include <unordered_set>

#include "YoruneDomain/Script/KanaWidth.h"
#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Decoding.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

// The number is the two-digit ending of the macro's identifier, not a position: the tenth entry is
// `0A`.
struct Preset {
  std::string_view number;
  std::string_view pattern;
  bool isEnabled;
};

// Order matters, because `addedMacros` takes everything from index 9 on. Inserting an entry among
// the first nine would shift that boundary, and changing a number would change the identifier of
// an existing preset.
constexpr std::array<Preset, 23> presets{{
    {"01", "「{text}」", true},
    {"02", "『{text}』", true},
    {"03", "【{text}】", true},
    {"04", "（{text}）", true},
    {"05", "{text}（{reading}）", true},
    {"06", "|{text}《{reading}》", true},
    {"07", "<ruby>{text}<rt>{reading}</rt></ruby>", true},
    {"08", "**{text}**", true},
    {"09", "`{text}`", true},
    {"0A", "〈{text}〉", false},
    {"0B", "“{text}”", false},
    {"0C", "\"{text}\"", false},
    {"0D", "{text}（{reading|katakana}）", false},
    {"0E", "{reading|romaji}", false},
    {"0F", "[[rb:{text} > {reading}]]", false},
    {"10", "\\ruby{{{text}}}{{{reading}}}", false},
    {"11", "《《{text}》》", false},
    {"12", "#{text}", false},
    {"13", "~~{text}~~", false},
    {"14", "[{text}](https://ja.wikipedia.org/wiki/{text|url})", false},
    {"15", "{text|kansuji}", false},
    {"16", "{text|daiji}", false},
    {"17", "{text|comma}", false},
}};

// Ten of the last group's twelve digits; a preset number supplies the other two, so `0A` gives an
// identifier ending in `00000000000A`. A number of any other length would not form a UUID.
constexpr std::string_view presetIDPrefix = "6A0C9E10-1B2D-4F3A-8C5D-0000000000";

// Covers line feed to carriage return, next line, and the Unicode line and paragraph separators.
bool isLineBreak(char32_t scalar) {
  return (scalar >= 0x0A && scalar <= 0x0D) || scalar == 0x85 || scalar == 0x2028 ||
         scalar == 0x2029;
}

std::vector<ConversionMacro> presetMacros(std::size_t from) {
  std::vector<ConversionMacro> macros;
  for (std::size_t i = from; i < presets.size(); ++i) {
    macros.push_back({std::string(presetIDPrefix) + std::string(presets[i].number),
                      std::string(presets[i].pattern), presets[i].isEnabled});
  }
  return macros;
}

bool namesTextAndReading(std::string_view pattern) {
  const auto names = TextTemplate::names(pattern);
  return names.contains("text") && names.contains("reading");
}

}  // namespace

bool ConversionMacro::operator==(const ConversionMacro& other) const {
  return text::canonicallyEqual(id, other.id) && text::canonicallyEqual(pattern, other.pattern) &&
         isEnabled == other.isEnabled;
}

bool ConversionMacro::isValid() const {
  if (!isUUIDText(id)) return false;
  std::size_t length = 0;
  for (const std::string_view c : text::Characters(pattern)) {
    // Checking the first scalar is enough for a carriage return and line feed that form one
    // character.
    if (c == "\t" || isLineBreak(*text::firstScalar(c))) return false;
    ++length;
  }
  if (length > static_cast<std::size_t>(DefaultSettings::maximumMacroPatternLength)) return false;
  // The closing brace is left out of the search so that forms with a filter, such as `{text|url}`,
  // pass as well as `{text}`.
  return text::contains(pattern, "{text") || text::contains(pattern, "{reading");
}

// Any text and reading already in `values` are replaced in a copy, so the caller's values stay as
// they were. Neither `isEnabled` nor `isValid` is consulted here.
std::string ConversionMacro::apply(std::string_view text, std::string_view reading,
                                   const TextTemplate::Values& values) const {
  TextTemplate::Values copy = values;
  copy.text = std::string(text);
  copy.reading = std::string(reading);
  return TextTemplate::expand(pattern, copy);
}

bool ConversionMacro::annotatesReading() const { return namesTextAndReading(pattern); }

JSONValue ConversionMacro::encode() const {
  return decoding::ObjectBuilder()
      .set("id", std::string_view(id))
      .set("pattern", std::string_view(pattern))
      .set("isEnabled", isEnabled)
      .build();
}

ConversionMacro ConversionMacro::decode(const JSONValue& value, FunctionRef<std::string()> makeID) {
  const decoding::Record record(value);
  ConversionMacro macro;
  macro.pattern = record.string("pattern");
  std::optional<std::string> id = record.optionalString("id");
  // `makeID` runs only when the record has no identifier, so stored identifiers survive loading.
  macro.id = id ? std::move(*id) : makeID();
  // A record without the flag counts as enabled.
  macro.isEnabled = record.optionalBoolean("isEnabled").value_or(true);
  return macro;
}

// Gives the length only, so a user's pattern doesn't end up in logs.
std::string description(const ConversionMacro& macro) {
  return "ConversionMacro(patternLength: " + std::to_string(text::characterCount(macro.pattern)) +
         ")";
}

std::ostream& operator<<(std::ostream& out, const ConversionMacro& macro) {
  return out << description(macro);
}

std::vector<std::string> ConversionMacros::results(std::string_view text, std::string_view reading,
                                                   std::span<const ConversionMacro> macros,
                                                   const TextTemplate::Values& values,
                                                   bool skipsSameReading) {
  std::unordered_set<std::string, text::CanonicalHash, text::CanonicalEqual> seen;
  // Seeding the set with the word itself drops any expansion that merely repeats it.
  seen.emplace(text);
  // Both sides are converted to hiragana before comparing, so a word that is just its reading in
  // kana isn't annotated with itself: with text and reading both `かな`, `{text}（{reading}）` is
  // skipped while `「{text}」` still yields `「かな」`.
  const bool sameReading = skipsSameReading && text::canonicallyEqual(KanaWidth::hiragana(text),
                                                                      KanaWidth::hiragana(reading));
  // Every macro expands with the same text and reading, so one copy of the values serves all.
  TextTemplate::Values withWord = values;
  withWord.text = std::string(text);
  withWord.reading = std::string(reading);
  std::vector<std::string> results;
  for (const ConversionMacro& macro : macros) {
    if (!macro.isEnabled || !macro.isValid()) continue;
    if (sameReading && macro.annotatesReading()) continue;
    std::string expansion = TextTemplate::expand(macro.pattern, withWord);
    if (expansion.empty() || seen.contains(expansion)) continue;
    // The set takes a copy first, because the next line moves the string away. When two macros
    // give equivalent expansions, the earlier one wins.
    seen.insert(expansion);
    results.push_back(std::move(expansion));
  }
  return results;
}

const std::vector<ConversionMacro>& DefaultSettings::conversionMacros() {
  static const std::vector<ConversionMacro> macros = presetMacros(0);
  return macros;
}

const std::vector<ConversionMacro>& DefaultSettings::addedMacros() {
  // Starts at index 9, the entry numbered `0A`; all presets from there on are disabled by default.
  static const std::vector<ConversionMacro> macros = presetMacros(9);
  return macros;
}

}  // namespace yorune

std::size_t std::hash<yorune::ConversionMacro>::operator()(
    const yorune::ConversionMacro& macro) const noexcept {
  // Canonical hashes, to agree with the canonical equality.
  std::size_t seed = yorune::text::canonicalHash(macro.id);
  seed ^= yorune::text::canonicalHash(macro.pattern) + 0x9E3779B97F4A7C15ULL + (seed << 6) +
          (seed >> 2);
  // The enabled flag is mixed in because equality compares it too.
  return seed ^ (macro.isEnabled ? 0x51ED27 : 0);
}
