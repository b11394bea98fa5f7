#pragma once

// The user's correction customization: three switches, exceptions that are never corrected, and
// rules that map typed keys to a word.

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Support/JSONValue.h"

namespace yorune {

/// Typed keys and the word they stand for. Stored as {"typed", "word"}.
struct CorrectionRule {
  std::string typed;
  std::string word;

  /// `typed` has 2 to 24 characters, each an ASCII letter, and `word` 1 to 64 characters.
  bool isValid() const;

  /// Both texts under canonical equivalence.
  bool operator==(const CorrectionRule& other) const;
};

/// "CorrectionRule(typedLength: T, wordLength: W)"; never the texts.
std::ostream& operator<<(std::ostream& out, const CorrectionRule& rule);

/// The settings sub-document "correction".
struct CorrectionCustomization {
  bool english = true;
  bool japanese = true;
  bool repeatedKeys = true;
  std::vector<std::string> exceptions;
  std::vector<CorrectionRule> rules;

  /// True when an exception (empty ones skipped) occurs in the keys, letter case ignored, or in
  /// the reading, kana compared in hiragana so that an exception matches a reading in either
  /// script. With no keys only the reading is tested.
  bool isException(std::optional<std::string_view> keys, std::string_view reading) const;

  /// The last rule whose typed keys equal `keys`, letter case ignored; none when none does.
  std::optional<CorrectionRule> rule(std::string_view keys) const;

  /// Reads each member on its own: a switch that is not a Boolean is on; exceptions that are not
  /// all strings are none, and only those of 1 to 64 characters are kept; rules are read one by
  /// one, and unreadable or invalid ones are dropped. Throws `DecodingError` only for a value
  /// that is no object.
  static CorrectionCustomization decode(const JSONValue& value);
  /// All five members.
  JSONValue encode() const;

  /// All five fields; exceptions and rules under canonical equivalence.
  bool operator==(const CorrectionCustomization& other) const;
};

/// "CorrectionCustomization(exceptions: E, rules: R)".
std::ostream& operator<<(std::ostream& out, const CorrectionCustomization& customization);

}  // namespace yorune

template <>
struct std::hash<yorune::CorrectionRule> {
  /// Canonically equivalent rules hash alike.
  std::size_t operator()(const yorune::CorrectionRule& rule) const noexcept;
};
