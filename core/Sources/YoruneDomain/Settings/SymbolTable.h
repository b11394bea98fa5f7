#pragma once

// What a typed ASCII symbol becomes in Japanese input under the style options, and the marks the
// typing loop asks about: the chosen punctuation, what commits a composition, and the separators,
// hyphens and minus signs typed next to digits and letters.

#include <optional>
#include <string>
#include <string_view>

#include "YoruneDomain/Input/InputMode.h"

namespace yorune {

struct Settings;

namespace SymbolTable {

/// The text to insert for one typed character: the comma and period of `punctuation` under
/// every profile; under `programming`, `terminal` and `direct` every other character as typed;
/// otherwise the brackets and slash of their styles and the fullwidth or Japanese form of the
/// other ASCII symbols. "-", the backslash, digits, letters and every other text come back as
/// typed. A text canonically equivalent to an ASCII symbol counts as that symbol.
std::string text(std::string_view typed, AppProfile profile, const Settings& settings);

/// True when `text` is the comma or the period of the current punctuation style; the marks of
/// the other styles are not.
bool isPunctuation(std::string_view text, const Settings& settings);

/// True when the mark just inserted commits the composition: the style's comma or period while
/// `punctuationCommits` is on, or "？", "！", "?" or "!" while `questionExclamationCommits` is on.
bool commitsComposition(std::string_view inserted, const Settings& settings);

/// The decimal or thousands separator for a typed "." or ",": the mark as typed after an ASCII
/// digit, its fullwidth form after a fullwidth digit. None when `numberSeparators` is off, for
/// any other mark, with no text before, or when that text is not exactly one digit.
std::optional<std::string> numberSeparator(std::string_view mark,
                                           std::optional<std::string_view> preceding,
                                           const Settings& settings);

/// The hyphen for a typed "-": "-" after one ASCII letter or digit, the fullwidth hyphen-minus
/// U+FF0D after one fullwidth letter or digit. None when `alphanumericHyphen` is off, with no
/// text before, or when that text is anything else (more than one scalar included).
std::optional<std::string> hyphen(std::optional<std::string_view> preceding,
                                  const Settings& settings);

/// The minus sign for a hyphen followed by `following`: "-" before one ASCII digit, U+FF0D
/// before one fullwidth digit; none before anything else or when `alphanumericHyphen` is off.
std::optional<std::string> sign(std::string_view following, const Settings& settings);

}  // namespace SymbolTable

}  // namespace yorune
