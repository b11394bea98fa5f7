#pragma once

// What live conversion shows while the user is still typing, and how a new conversion keeps the
// beginning an earlier one already showed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "YoruneDomain/Input/Candidate.h"

namespace yorune {

/// A rule without state; its operations are called on a plain instance.
struct LiveConversionRule {
  /// Where the conversion stands.
  struct Progress {
    /// The user has paused or committed: the conversion is shown as it is.
    bool settled = false;
    /// Reading characters already converted and fixed.
    std::int64_t convertedLength = 0;
  };

  /// An earlier conversion that was shown, with its reading.
  struct Settled {
    Candidate candidate;
    std::string reading;
  };

  /// The text to show for the first candidate: the candidate's text once settled; the reading
  /// while it is shorter than `DefaultSettings::liveConversionMinimumLength` and nothing is
  /// converted; otherwise the text, with a trailing word of at most
  /// `DefaultSettings::liveConversionHeldWordLength` reading characters shown as typed while it
  /// lies past the converted part.
  std::string display(const Candidate& candidate, std::string_view reading,
                      Progress progress) const;

  /// The new first candidate with the beginning of the settled one kept up to the last word
  /// boundary both share, when the new reading continues the settled one; otherwise `candidate`
  /// unchanged. Only the text and the words change.
  Candidate stabilized(const Candidate& candidate, std::string_view reading,
                       const std::optional<Settled>& settled) const;
};

}  // namespace yorune
