#pragma once

// The symbols offered for the reading of a symbol ("やじるし", "まる"), and the LaTeX commands
// offered for the reading of a mathematical notion ("せきぶん").

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "YoruneDomain/Support/Text.h"
#include "YoruneDomain/Symbols/SymbolRule.h"

namespace yorune {

using SymbolTable = std::unordered_map<std::string, std::vector<std::string>, text::CanonicalHash,
                                       text::CanonicalEqual>;

namespace SymbolDictionary {

/// The built-in symbols of each reading, in order; a reading listed twice collects both lists
/// ("まる" gives ○ ● ◎ ◯ 〇 and then 。). Built once on first use.
const SymbolTable& table();

/// The symbols to offer for `reading`: the outputs of the last reading rule of `rules` for it
/// (nothing when that rule is disabled), or else the built-in ones. Sequence rules play no part.
std::vector<std::string> symbols(std::string_view reading, std::span<const SymbolRule> rules);

struct Entry {
  std::string reading;
  std::vector<std::string> symbols;

  bool operator==(const Entry&) const = default;
};

/// The built-in table sorted by reading (Unicode scalar values, which is the byte order of
/// UTF-8). Built once on first use.
const std::vector<Entry>& defaultEntries();

}  // namespace SymbolDictionary

namespace LatexCommands {

/// The LaTeX commands of each reading, in order; commands that take arguments carry empty
/// braces for them ("\frac{}{}"). Built once on first use.
const SymbolTable& table();

/// The commands for `reading`, or an empty list.
std::vector<std::string> commands(std::string_view reading);

}  // namespace LatexCommands

}  // namespace yorune
