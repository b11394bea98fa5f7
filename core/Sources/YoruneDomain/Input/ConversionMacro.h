#pragma once

// The user's conversion macros: templates that turn a converted word into extra candidates
// (「東京」, 東京（とうきょう）, a date), their stored form and the built-in presets.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Dictionary/TextTemplate.h"
#include "YoruneDomain/Support/FunctionRef.h"
#include "YoruneDomain/Support/JSONValue.h"
#include "YoruneDomain/Support/UUIDText.h"

namespace yorune {

/// One macro: an identifier, a template pattern and its switch.
struct ConversionMacro {
  std::string id;
  std::string pattern;
  bool isEnabled = true;

  /// Texts compare under canonical equivalence.
  bool operator==(const ConversionMacro& other) const;

  /// A UUID id, a pattern of at most 120 characters that contains "{text" or "{reading" and
  /// holds no tab and no line break.
  bool isValid() const;

  /// The pattern expanded with `values`, its text and reading replaced by these.
  std::string apply(std::string_view text, std::string_view reading,
                    const TextTemplate::Values& values) const;

  /// True when the pattern's placeholders name both "text" and "reading".
  bool annotatesReading() const;

  /// {"id", "pattern", "isEnabled"}, all written.
  JSONValue encode() const;

  /// A stored macro; "pattern" is required, a missing "id" gets a fresh one from `makeID` and a
  /// missing "isEnabled" is true. Throws `DecodingError` for a missing or mistyped member;
  /// validity is not tested here.
  static ConversionMacro decode(const JSONValue& value,
                                FunctionRef<std::string()> makeID = randomUUIDText);
};

/// "ConversionMacro(patternLength: N)", never the pattern.
std::string description(const ConversionMacro& macro);
std::ostream& operator<<(std::ostream& out, const ConversionMacro& macro);

namespace ConversionMacros {

/// The distinct, non-empty expansions of the enabled, valid macros in list order, never the text
/// itself (compared under canonical equivalence). With `skipsSameReading`, a reading that is the
/// text in hiragana skips the macros that annotate the reading.
std::vector<std::string> results(std::string_view text, std::string_view reading,
                                 std::span<const ConversionMacro> macros,
                                 const TextTemplate::Values& values, bool skipsSameReading);

}  // namespace ConversionMacros

namespace DefaultSettings {

/// The 23 built-in macros: nine enabled, then the 14 of `addedMacros`. Built once.
const std::vector<ConversionMacro>& conversionMacros();

/// The 14 built-in macros added disabled by a later release. Built once.
const std::vector<ConversionMacro>& addedMacros();

}  // namespace DefaultSettings

}  // namespace yorune

template <>
struct std::hash<yorune::ConversionMacro> {
  std::size_t operator()(const yorune::ConversionMacro& macro) const noexcept;
};
