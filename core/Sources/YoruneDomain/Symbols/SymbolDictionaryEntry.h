#pragma once

// The element of the built-in symbol dictionary: a reading with the symbols it converts to.

#include <string>
#include <vector>

namespace yorune::SymbolDictionary {

struct Entry {
  std::string reading{};
  std::vector<std::string> symbols{};

  bool operator==(const Entry&) const = default;
};

}  // namespace yorune::SymbolDictionary
