/*
 * Turns the two included entry arrays into hash tables, each on first use, and looks readings up
 * in them. Symbol lookups let the caller's reading rules decide first and fall back to the
 * built-in table when none matches, while LaTeX lookups go straight to their table. The sorted
 * entry list is a copy of the symbol table, so it holds the same merged lists.
 */
#include "YoruneDomain/Symbols/SymbolDictionary.h"

#include <algorithm>
#include <array>

namespace yorune {
namespace {

struct Entry {
  std::string_view reading;
  std::string_view symbols;
};

#include "YoruneDomain/Symbols/LatexCommandTable.inc"
#include "YoruneDomain/Symbols/SymbolDictionaryTable.inc"

template <std::size_t N>
SymbolTable makeTable(const std::array<Entry, N>& entries) {
  SymbolTable table;
  for (const Entry& entry : entries) {
    // The pieces of an entry are split as a reading rule's output is.
    const SymbolRule pieces{SymbolRule::Kind::reading, std::string(entry.reading),
                            std::string(entry.symbols), true};
    // Indexing creates the list for a new reading and finds it again for a repeated one, so later
    // pieces are appended instead of replacing earlier ones.
    std::vector<std::string>& list = table[std::string(entry.reading)];
    for (std::string& piece : pieces.outputs()) list.push_back(std::move(piece));
  }
  return table;
}

const std::vector<std::string>& lookup(const SymbolTable& table, std::string_view reading) {
  static const std::vector<std::string> none;
  const auto found = table.find(reading);
  return found == table.end() ? none : found->second;
}

}  // namespace

const SymbolTable& SymbolDictionary::table() {
  static const SymbolTable table = makeTable(kSymbolEntries);
  return table;
}

std::vector<std::string> SymbolDictionary::symbols(std::string_view reading,
                                                   std::span<const SymbolRule> rules) {
  const std::string normalized = text::nfc(reading);
  // Backwards, so that the last matching rule decides alone: an enabled rule for まる followed by a
  // disabled one gives nothing, not even the built-in symbols.
  for (auto rule = rules.rbegin(); rule != rules.rend(); ++rule) {
    if (rule->kind != SymbolRule::Kind::reading) continue;
    if (!text::canonicallyEqual(rule->input, normalized)) continue;
    if (!rule->isEnabled) return {};
    return rule->outputs();
  }
  return lookup(table(), normalized);
}

const std::vector<SymbolDictionary::Entry>& SymbolDictionary::defaultEntries() {
  // `Entry` here is `SymbolDictionary::Entry`, which owns its strings, not the pair of views
  // above.
  static const std::vector<Entry> entries = [] {
    std::vector<Entry> made;
    made.reserve(table().size());
    for (const auto& [reading, symbols] : table()) made.push_back({reading, symbols});
    // The readings are written in NFC, where byte order is scalar order.
    std::sort(made.begin(), made.end(),
              [](const Entry& a, const Entry& b) { return a.reading < b.reading; });
    return made;
  }();
  return entries;
}

const SymbolTable& LatexCommands::table() {
  static const SymbolTable table = makeTable(kLatexEntries);
  return table;
}

std::vector<std::string> LatexCommands::commands(std::string_view reading) {
  return lookup(table(), reading);
}

}  // namespace yorune
