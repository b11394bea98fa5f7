#include "YoruneDomain/Sync/MacroPresetUpgrade.h"

#include <cstddef>
#include <string>
#include <unordered_set>

#include "YoruneDomain/Input/ConversionMacro.h"
#include "YoruneDomain/Settings/DefaultSettings.h"

namespace yorune {

void MacroPresetUpgrade::upgrade(SettingsObject& settings) {
  const auto found = settings.find("macros");
  if (found == settings.end()) return;
  JSONValue::Array* macros = found->second.arrayValue();
  if (macros == nullptr) return;

  // The identifiers as stored, compared byte for byte: an older release wrote the built-in ones
  // exactly, so any other spelling is the user's own macro.
  std::unordered_set<std::string> identifiers;
  for (const JSONValue& element : *macros) {
    const JSONValue* id = element.member("id");
    if (id != nullptr && id->stringValue() != nullptr) identifiers.emplace(*id->stringValue());
  }
  const auto limit = static_cast<std::size_t>(DefaultSettings::maximumMacros);
  for (const ConversionMacro& macro : DefaultSettings::addedMacros()) {
    if (identifiers.contains(macro.id) || macros->size() >= limit) continue;
    macros->push_back(macro.encode());
  }
}

}  // namespace yorune
