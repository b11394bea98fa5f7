#pragma once

// The state of a conversion cut into segments, each with its own candidates and selection, and
// the focused segment the arrow and number keys act on.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "YoruneDomain/Input/Candidate.h"
#include "YoruneDomain/Settings/InputStyles.h"

namespace yorune {

/// A plain value navigated in place. While it has segments the caller keeps `focusedIndex`
/// inside them; the focused-segment operations do nothing (or answer false) when it is not.
struct SegmentLattice {
  struct Segment {
    /// The selected entry: a candidate or a script variant, by index into its list.
    struct Choice {
      enum class Kind { candidate, variant };

      Kind kind = Kind::candidate;
      std::int64_t index = 0;

      static Choice candidate(std::int64_t index) { return {Kind::candidate, index}; }
      static Choice variant(std::int64_t index) { return {Kind::variant, index}; }
      /// The choice at a signed position: `candidate(i)` is i, `variant(i)` is -(i + 1), so the
      /// variants lie before the first candidate, the first variant nearest to it.
      static Choice at(std::int64_t position) {
        return position < 0 ? variant(-(position + 1)) : candidate(position);
      }
      std::int64_t position() const { return kind == Kind::candidate ? index : -(index + 1); }

      bool operator==(const Choice&) const = default;
    };

    /// Offset of the first reading character in the whole reading.
    std::int64_t readingStart = 0;
    std::int64_t readingLength = 0;
    /// Best first.
    std::vector<Candidate> candidates{};
    /// Script variants, reached by moving before the first candidate.
    std::vector<Candidate> variants{};
    Choice choice{};
    /// The best candidate leads the second clearly (`SegmentLattice::isConfident`).
    bool isConfident = false;
    /// Set once the user has moved the selection or chosen an entry.
    bool isDecided = false;
    /// The best candidate's lead over the second; the smallest gap draws the initial focus.
    double confidenceGap = 0.0;
    bool isPending = false;
    bool isContextRanked = false;
    bool awaitsScoring = false;

    /// The entry `choice` points at; none when it points outside its list (a segment without
    /// candidates has none).
    const Candidate* selected() const;

    bool operator==(const Segment&) const = default;
  };

  struct FocusMove {
    std::int64_t by = 0;
    /// Past either end the focus goes on from the other end instead of stopping.
    bool wraps = false;
  };
  struct SelectionMove {
    std::int64_t by = 0;
    /// Moving back from the first candidate goes on into the variants.
    bool entersVariants = false;
  };
  struct PageMove {
    std::int64_t by = 0;
    std::int64_t perPage = 0;
  };
  struct NumberChoice {
    /// 1-based on the current page.
    std::int64_t number = 0;
    std::int64_t perPage = 0;
  };

  /// In reading order.
  std::vector<Segment> segments{};
  std::int64_t focusedIndex = 0;

  /// The segment at `focusedIndex`; none when there is no segment there.
  const Segment* focused() const;
  /// The selected texts of all segments joined; a segment without a selected entry adds nothing.
  std::string text() const;

  /// Moves the focus by a signed count, clamped to the ends or wrapping around them; nothing
  /// happens without segments.
  void moveFocus(FocusMove move);
  /// Moves the focus to the next segment (wrapping) that is not confident; when every other
  /// segment is confident, one segment on. Nothing happens with fewer than two segments.
  void moveToUncertain(bool forward);
  /// The segment with the smallest confidence gap, the lowest index among equals; 0 without
  /// segments.
  std::int64_t initialFocus() const;
  /// 0 for `start`, the last index for `end` (0 without segments), `initialFocus()` for
  /// `automatic`.
  std::int64_t initialFocus(InitialFocus option) const;

  /// Moves the focused segment's selection; forward past the last candidate lands on the first
  /// whatever the overshoot. Marks the segment decided unless the move is by 0; a segment
  /// without candidates is left alone.
  void moveSelection(SelectionMove move);
  /// Selects the first candidate of a page counted from the current one, wrapping; marks the
  /// segment decided even for a move by 0. Nothing changes without candidates or with a page
  /// size below 1.
  void moveToPage(PageMove move);
  /// Selects the candidate at the index clamped into the list and marks the segment decided;
  /// nothing changes without candidates.
  void selectCandidate(std::int64_t index);
  /// Selects the candidate with a 1-based number counted from the start of the current page (a
  /// number beyond the page reaches a later page). False, with nothing changed, when that
  /// candidate does not exist or the number or page size is below 1.
  bool select(NumberChoice choice);
  /// Selects a variant by index; false, with nothing changed, when there is none at it.
  bool selectVariant(std::int64_t index);

  /// False without a best candidate, true without a second, otherwise whether best leads second
  /// by at least `DefaultSettings::latticeConfidenceGap` (false when the lead is not a number).
  static bool isConfident(const Candidate* best, const Candidate* second);

  bool operator==(const SegmentLattice&) const = default;

 private:
  Segment* focusedSegment();
};

/// "Segment(readingLength: 2, candidates: 5)".
std::ostream& operator<<(std::ostream& out, const SegmentLattice::Segment& segment);
/// "SegmentLattice(segments: 3, focused: 1)".
std::ostream& operator<<(std::ostream& out, const SegmentLattice& lattice);
/// "candidate(2)" or "variant(0)".
std::ostream& operator<<(std::ostream& out, const SegmentLattice::Segment::Choice& choice);

}  // namespace yorune
