/*
 * Undoes a displaced hand by looking up each typed key in the keyboard geometry and taking the key
 * one column back against the shift. restore does this for one shift, and variants runs it for
 * each entry of the shift table, keeping the results that are usable, changed and new. Nothing is
 * kept between calls.
 */
#include "YoruneDomain/Correction/HandShift.h"

#include <algorithm>

#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

// The last column the left hand covers.
constexpr std::int64_t kLastLeftColumn = 4;

// Order matters: when two shifts restore the same keys, `variants` keeps the earlier. Keys that
// all belong to the left hand are thus reported as a left shift, not as both.
constexpr std::array<HandShift::Shift, 6> kShifts = {{
    {HandShift::Hands::left, 1},
    {HandShift::Hands::left, -1},
    {HandShift::Hands::right, 1},
    {HandShift::Hands::right, -1},
    {HandShift::Hands::both, 1},
    {HandShift::Hands::both, -1},
}};

bool isLetterOrHyphen(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

}  // namespace

std::ostream& HandShift::operator<<(std::ostream& out, const Variant& variant) {
  return out << "Variant(keysLength: " << text::characterCount(variant.keys)
             << ", hands: " << name(variant.shift.hands) << ", offset: " << variant.shift.offset
             << ")";
}

std::span<const HandShift::Shift> HandShift::shifts() { return kShifts; }

std::optional<std::string> HandShift::restore(std::string_view keys, Shift shift,
                                              const KeyboardGeometry& layout) {
  std::string result;
  result.reserve(keys.size());
  for (const std::string_view character : text::Characters(keys)) {
    const std::optional<KeyboardGeometry::Position> position = layout.position(character);
    if (!position) {
      if (character != "-") return std::nullopt;
      result += character;
      continue;
    }
    // An offset of 1 means the hand sat one column too far right, so a key typed in column 3 was
    // meant for column 2.
    const KeyboardGeometry::Position meant{position->row, position->column - shift.offset};
    const std::optional<std::string_view> restored = layout.character(meant);
    switch (shift.hands) {
      case Hands::left:
        // The meant column decides the hand, not the typed one. With the left hand shifted by 1, a
        // key typed in column 5 was meant for column 4 and is restored, while one in column 0
        // would fall off the row and stays as typed.
        result += meant.column >= 0 && meant.column <= kLastLeftColumn && restored ? *restored
                                                                                   : character;
        break;
      case Hands::right:
        result += meant.column > kLastLeftColumn && restored ? *restored : character;
        break;
      case Hands::both:
        if (!restored) return std::nullopt;
        result += *restored;
        break;
    }
  }
  return result;
}

std::vector<HandShift::Variant> HandShift::variants(std::string_view of,
                                                    const KeyboardGeometry& layout) {
  std::vector<Variant> result;
  for (const Shift& shift : kShifts) {
    std::optional<std::string> restored = restore(of, shift, layout);
    if (!restored || !std::all_of(restored->begin(), restored->end(), isLetterOrHyphen)) continue;
    // This also ends the case of empty keys, which restore to an empty text and pass the letter
    // test.
    if (text::canonicallyEqual(*restored, of)) continue;
    if (std::any_of(result.begin(), result.end(),
                    [&](const Variant& variant) { return variant.keys == *restored; })) {
      continue;
    }
    result.push_back({std::move(*restored), shift});
  }
  return result;
}

}  // namespace yorune
