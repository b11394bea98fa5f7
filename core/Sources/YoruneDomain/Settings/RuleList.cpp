#include "YoruneDomain/Settings/RuleList.h"

#include <cstdint>

#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

bool RuleListEditing::isValidException(std::string_view text) {
  if (text.empty()) return false;
  std::int64_t length = 0;
  for ([[maybe_unused]] const std::string_view character : text::Characters(text)) {
    if (++length > DefaultSettings::maximumExceptionLength) return false;
  }
  return true;
}

bool RuleListEditing::isValidHiddenPrediction(std::string_view text) {
  if (text.empty()) return false;
  std::int64_t length = 0;
  for (const std::string_view character : text::Characters(text)) {
    if (++length > DefaultSettings::maximumHiddenPredictionLength) return false;
    if (character == "\t" || text::isNewline(character)) return false;
  }
  return true;
}

}  // namespace yorune
