#pragma once

// Rewrites verbs between their standard and allowed okurigana, and orders a candidate list so
// that the form in the user's style comes first.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Input/Candidate.h"
#include "YoruneDomain/Settings/TextStyle.h"

namespace yorune::Okurigana {

/// A stem in both styles and the kana that may follow it (each character one ending).
struct Pair {
  std::string_view standard;
  std::string_view allowed;
  std::string_view endings;
};

// The rows, applied in this order.
#include "YoruneDomain/Script/OkuriganaPairs.inc"

/// The text with every stem of the other style rewritten to `style` where it starts the text or
/// follows a character that is no kanji, and one of its endings follows (行っ is never written
/// 行なっ); none when nothing changes or the style is `engine`.
std::optional<std::string> rewrite(std::string_view text, OkuriganaStyle style);

/// The list with each candidate preceded by its form in `style` (the list's own candidate of that
/// text when it has one, otherwise a new `combined` candidate of score 0), every text kept once
/// at its first place. With `engine` the list comes back unchanged.
std::vector<Candidate> reorder(std::span<const Candidate> candidates, OkuriganaStyle style);

}  // namespace yorune::Okurigana
