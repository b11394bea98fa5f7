/*
 * Renders a word in a letter case and steps to the next case that changes how it looks; the step
 * compares rendered texts, not case values.
 */
#include "YoruneDomain/Script/LetterCase.h"

#include <cstddef>
#include <optional>
#include <vector>

#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

std::string apply(LetterCase letterCase, std::string_view to) {
  switch (letterCase) {
    case LetterCase::asTyped:
      return std::string(to);
    case LetterCase::uppercase:
      return text::uppercased(to);
    case LetterCase::lowercase:
      return text::lowercased(to);
    case LetterCase::capitalized:
      return text::uppercased(text::prefix(to, 1)) + text::lowercased(text::dropFirst(to, 1));
  }
  return std::string(to);
}

LetterCase next(LetterCase letterCase, std::string_view forText) {
  struct Kept {
    LetterCase letterCase;
    std::string result;
  };
  std::vector<Kept> kept;
  // On "a" the four results are a, A, a and A, so only asTyped and uppercase are kept.
  for (const LetterCase candidate : allCases<LetterCase>()) {
    std::string result = apply(candidate, forText);
    bool repeats = false;
    for (const Kept& earlier : kept) {
      if (text::canonicallyEqual(earlier.result, result)) {
        repeats = true;
        break;
      }
    }
    if (!repeats) kept.push_back({candidate, std::move(result)});
  }
  const std::string current = apply(letterCase, forText);
  // The current case is looked up by its text, since it may itself have been skipped: capitalized
  // on "a" gives A, which matches uppercase at index 1, and (1 + 1) % 2 wraps to asTyped.
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (text::canonicallyEqual(kept[i].result, current)) {
      return kept[(i + 1) % kept.size()].letterCase;
    }
  }
  return LetterCase::asTyped;
}

std::ostream& operator<<(std::ostream& out, LetterCase letterCase) {
  return out << "LetterCase." << name(letterCase);
}

}  // namespace yorune
