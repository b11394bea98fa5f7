#include "YoruneDomain/Correction/KeyEditSearchStore.h"

namespace yorune::KeyEditSearch::detail {

std::vector<KeyEditSearch::Edit> FoundEdits::edits() const {
  std::vector<KeyEditSearch::Edit> result;
  result.reserve(size());
  for (std::size_t index = 0; index < size(); ++index) result.push_back(edit(index));
  return result;
}

std::string FoundEdits::text(const Text& made, std::string_view original) const {
  std::string result;
  result.reserve(made.prefix + made.changedSize + original.size() - made.suffixStart);
  result.append(original, 0, made.prefix);
  result.append(changed_, made.changedStart, made.changedSize);
  result.append(original, made.suffixStart);
  return result;
}

}  // namespace yorune::KeyEditSearch::detail
