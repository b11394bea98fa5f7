#pragma once

// One proofreading note for a converted text: ra-nuki and sa-ire verb forms, double honorifics
// and redundant expressions.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace yorune::Proofreading {

/// A misused phrase and what suffices in its place.
struct Phrase {
  std::string_view wrong;
  std::string_view right;
};

// The tables, in the order they are tried: the first match wins.
#include "YoruneDomain/Notes/ProofreadingTables.inc"

/// The first note that applies to `text`, trying ra-nuki forms, sa-ire forms, double honorifics
/// ("二重敬語") and redundancies ("重言") in that order; none when nothing applies.
std::optional<std::string> note(std::string_view text);

// The steps of `note`, public so that each is tested on its own.

/// A note on an ichidan stem followed by "れ" and one of `raNukiEndings`.
std::optional<std::string> raNuki(std::string_view text);
/// A note on a godan negative stem followed by "させ".
std::optional<std::string> saIre(std::string_view text);
/// A note on the first phrase of `phrases` whose wrong form the text contains, naming `kind`.
std::optional<std::string> phrase(std::span<const Phrase> phrases, std::string_view kind,
                                  std::string_view text);

}  // namespace yorune::Proofreading
