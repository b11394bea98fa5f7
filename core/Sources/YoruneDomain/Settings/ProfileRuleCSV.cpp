#include "YoruneDomain/Settings/ProfileRuleCSV.h"

#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

const std::set<std::string, std::less<>>& ProfileRuleCSV::identifierSymbols() {
  static const std::set<std::string, std::less<>> symbols{".", "-", "_", " ", "+", "(", ")",
                                                          "&", "!", "#", "'", "~", "[", "]"};
  return symbols;
}

bool ProfileRuleCSV::isValidIdentifier(std::string_view identifier) {
  if (identifier.empty()) return false;
  constexpr std::string_view refusedFirst = "=+-@ ";
  if (refusedFirst.find(identifier.front()) != std::string_view::npos) return false;
  if (identifier.back() == ' ') return false;
  const auto& symbols = identifierSymbols();
  std::int64_t count = 0;
  for (std::string_view character : text::Characters(identifier)) {
    if (++count > DefaultSettings::maximumApplicationIdentifierLength) return false;
    if (!text::isLetter(character) && !text::isNumber(character) && !symbols.contains(character)) {
      return false;
    }
  }
  return true;
}

}  // namespace yorune
