#pragma once

// Puts the plain conversion first when the engine offered the bare reading first and the plain
// conversion is a single common noun written with ideographs.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "YoruneDomain/Input/Candidate.h"
#include "YoruneDomain/Support/FunctionRef.h"

namespace yorune::ContextlessNoun {

/// The conversion of the reading without context, or none.
using Plain = FunctionRef<std::optional<Candidate>()>;

/// The list with the plain noun first: when the first candidate is the reading itself over the
/// whole reading, and `plain` gives one common-noun word over the whole reading containing an
/// ideograph, the list's first candidate of that text over the whole reading moves to the front
/// (or the plain candidate is inserted there). Otherwise the list unchanged; `plain` is only asked
/// when the first candidate is the reading.
std::vector<Candidate> reordered(std::span<const Candidate> candidates, std::string_view reading,
                                 Plain plain);

}  // namespace yorune::ContextlessNoun
