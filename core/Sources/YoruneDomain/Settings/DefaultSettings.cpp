/*
 * Builds each set once, on the first call, and returns a reference to that same read-only set
 * every time.
 */
#include "YoruneDomain/Settings/DefaultSettings.h"

namespace yorune {

const std::set<std::int64_t>& DefaultSettings::nasalEvaluationPoints() {
  static const std::set<std::int64_t> points{0, 1, 2, 3};
  return points;
}

const std::set<std::string, std::less<>>& DefaultSettings::commandURLSchemes() {
  static const std::set<std::string, std::less<>> schemes{"https", "http"};
  return schemes;
}

}  // namespace yorune
