#include "YoruneDomain/Correction/KeyEditSearch.h"

#include "YoruneDomain/Romaji/Composition.h"

namespace yorune {

std::string KeyEditSearch::rawReading(std::string_view of,
                                      const std::shared_ptr<const RomajiTable>& table) {
  return typedReading(of, table);
}

}  // namespace yorune
