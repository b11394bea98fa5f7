#include "YoruneDomain/Correction/KeyEditSearch.h"

#include "YoruneDomain/Romaji/Composition.h"
#include "YoruneDomain/Support/Text.h"
#include "YoruneDomain/Symbols/SymbolRule.h"

namespace yorune {

std::string KeyEditSearch::rawReading(std::string_view of,
                                      const std::shared_ptr<const RomajiTable>& table) {
  Composition composition(table, SymbolSequenceSet::standard());
  for (const std::string_view key : text::Characters(of)) composition.insertRomaji(key);
  return composition.conversionReading();
}

}  // namespace yorune
