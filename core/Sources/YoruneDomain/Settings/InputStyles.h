#pragma once

// The options for how conversion results are shown and learned, each stored by case name with
// its cases in display order.

#include <array>
#include <ostream>
#include <string_view>

#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/JSONValue.h"

namespace yorune {

/// How the candidates of a conversion are presented.
enum class CandidatePresentation { automatic, segmentList, list };

constexpr std::array<std::string_view, 3> caseNames(CandidatePresentation) {
  return {"automatic", "segmentList", "list"};
}

/// True when the presentation shows the reading per segment: `automatic` and `segmentList`.
bool segmentsReading(CandidatePresentation presentation);

/// The presentation a stored string names; a string that names no case reads as `automatic`, so
/// a presentation dropped in a later version still opens. Throws `DecodingError` for a value that
/// is no string.
CandidatePresentation decodeCandidatePresentation(const JSONValue& value);

/// Which segment has the focus when a conversion starts.
enum class InitialFocus { start, end, automatic };

constexpr std::array<std::string_view, 3> caseNames(InitialFocus) {
  return {"start", "end", "automatic"};
}

/// The width of the window of a segment's candidates.
enum class BranchWindowWidth { fit, fixed };

constexpr std::array<std::string_view, 2> caseNames(BranchWindowWidth) { return {"fit", "fixed"}; }

/// When correction suggestions are shown.
enum class SuggestionDisplay { off, whenLiveConversionOff, always };

constexpr std::array<std::string_view, 3> caseNames(SuggestionDisplay) {
  return {"off", "whenLiveConversionOff", "always"};
}

/// When predictions are shown.
enum class PredictionDisplay { off, whenLiveConversionOff, always, afterPause };

constexpr std::array<std::string_view, 4> caseNames(PredictionDisplay) {
  return {"off", "whenLiveConversionOff", "always", "afterPause"};
}

/// Whether conversions are learned, only read from what was learned, or neither.
enum class LearningMode { enabled, readOnly, disabled };

constexpr std::array<std::string_view, 3> caseNames(LearningMode) {
  return {"enabled", "readOnly", "disabled"};
}

/// The main conversion model the engine runs.
enum class VorpelModelChoice { accurate, fast, combined };

constexpr std::array<std::string_view, 3> caseNames(VorpelModelChoice) {
  return {"accurate", "fast", "combined"};
}

/// The second conversion model the engine runs, if any.
enum class QuolinModelChoice { automatic, small, xsmall, off };

constexpr std::array<std::string_view, 4> caseNames(QuolinModelChoice) {
  return {"automatic", "small", "xsmall", "off"};
}

std::ostream& operator<<(std::ostream& out, CandidatePresentation value);
std::ostream& operator<<(std::ostream& out, InitialFocus value);
std::ostream& operator<<(std::ostream& out, BranchWindowWidth value);
std::ostream& operator<<(std::ostream& out, SuggestionDisplay value);
std::ostream& operator<<(std::ostream& out, PredictionDisplay value);
std::ostream& operator<<(std::ostream& out, LearningMode value);
std::ostream& operator<<(std::ostream& out, VorpelModelChoice value);
std::ostream& operator<<(std::ostream& out, QuolinModelChoice value);

}  // namespace yorune
