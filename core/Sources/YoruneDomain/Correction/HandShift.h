#pragma once

// Undoing a hand that rested one key to the left or right of its home position.

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Correction/KeyboardGeometry.h"
#include "YoruneDomain/Support/Enumeration.h"

namespace yorune::HandShift {

enum class Hands { left, right, both };

constexpr std::array<std::string_view, 3> caseNames(Hands) { return {"left", "right", "both"}; }

/// Which hand was displaced, and by how many columns (positive to the right).
struct Shift {
  Hands hands = Hands::left;
  std::int64_t offset = 0;

  bool operator==(const Shift&) const = default;
};

/// A restored key string and the shift it undoes.
struct Variant {
  std::string keys;
  Shift shift;

  bool operator==(const Variant&) const = default;
};

/// "Variant(keysLength: N, hands: H, offset: O)"; never the keys.
std::ostream& operator<<(std::ostream& out, const Variant& variant);

/// The six shifts tried, in order: each hand and then both, one column right and one left.
std::span<const Shift> shifts();

/// The keys as typed without the shift: a key the displaced hand typed becomes the geometry's key
/// one column back (lowercase); other keys, and "-", stay as typed. None when a key other than
/// "-" is on no row, or when both hands moved and a key falls off the rows. Empty keys give the
/// empty text.
std::optional<std::string> restore(std::string_view keys, Shift shift,
                                   const KeyboardGeometry& layout);

/// The restorations of `keys` under each shift in order that are made only of ASCII letters and
/// "-" and differ from the keys and from each other.
std::vector<Variant> variants(std::string_view of, const KeyboardGeometry& layout);

}  // namespace yorune::HandShift
