/*
 * Answers which presentations show the reading by segment, reads a stored presentation back, and
 * prints the option enums for streams. Printing puts the type name before the case name, so
 * `automatic` of two different enums stays distinguishable in output.
 */
#include "YoruneDomain/Settings/InputStyles.h"

#include "YoruneDomain/Support/Decoding.h"
#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {

bool segmentsReading(CandidatePresentation presentation) {
  switch (presentation) {
    case CandidatePresentation::automatic:
    case CandidatePresentation::segmentList:
      return true;
    case CandidatePresentation::list:
      return false;
  }
  // Reached only by a value that is none of the enumerators, such as one made by a cast.
  return false;
}

CandidatePresentation decodeCandidatePresentation(const JSONValue& value) {
  // A value that is no string throws before the fallback applies; only a failed lookup of the name
  // becomes `automatic`.
  return parse<CandidatePresentation>(decoding::string(value))
      .value_or(CandidatePresentation::automatic);
}

std::ostream& operator<<(std::ostream& out, CandidatePresentation value) {
  return out << "CandidatePresentation." << name(value);
}
std::ostream& operator<<(std::ostream& out, InitialFocus value) {
  return out << "InitialFocus." << name(value);
}
std::ostream& operator<<(std::ostream& out, BranchWindowWidth value) {
  return out << "BranchWindowWidth." << name(value);
}
std::ostream& operator<<(std::ostream& out, SuggestionDisplay value) {
  return out << "SuggestionDisplay." << name(value);
}
std::ostream& operator<<(std::ostream& out, PredictionDisplay value) {
  return out << "PredictionDisplay." << name(value);
}
std::ostream& operator<<(std::ostream& out, LearningMode value) {
  return out << "LearningMode." << name(value);
}
std::ostream& operator<<(std::ostream& out, VorpelModelChoice value) {
  return out << "VorpelModelChoice." << name(value);
}
std::ostream& operator<<(std::ostream& out, QuolinModelChoice value) {
  return out << "QuolinModelChoice." << name(value);
}

}  // namespace yorune
