/*
 * Merges the built-in symbol pairs with the stored rules into one list for editing, and writes an
 * edited rule back. Stored rules act as differences from the built-in pairs: `items` lays them
 * over the defaults, and `save` drops a rule that would only repeat one. Both match inputs by kind
 * and canonical equivalence, so two encodings of the same text count as one input.
 */
#include "YoruneDomain/Symbols/SymbolRuleEditing.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/Text.h"
#include "YoruneDomain/Symbols/SymbolDictionary.h"

namespace yorune {
namespace {

template <class Value>
using CanonicalMap =
    std::unordered_map<std::string, Value, text::CanonicalHash, text::CanonicalEqual>;
using CanonicalSet = std::unordered_set<std::string, text::CanonicalHash, text::CanonicalEqual>;

// The pointer leads into a static list of `defaults`, so it stays valid after the call; null when
// no built-in pair has this input.
const SymbolRuleEditing::Pair* builtIn(SymbolRule::Kind kind, std::string_view input) {
  const auto& pairs = SymbolRuleEditing::defaults(kind);
  const auto found = std::find_if(pairs.begin(), pairs.end(), [&](const auto& pair) {
    return text::canonicallyEqual(pair.input, input);
  });
  return found == pairs.end() ? nullptr : &*found;
}

}  // namespace

bool SymbolRuleEditing::Item::operator==(const Item& other) const {
  return text::canonicallyEqual(input, other.input) &&
         text::canonicallyEqual(output, other.output) && isEnabled == other.isEnabled &&
         origin == other.origin;
}

std::string SymbolRuleEditing::description(const Item& item) {
  std::ostringstream out;
  out << "Item(origin: " << name(item.origin)
      << ", inputLength: " << text::characterCount(item.input)
      << ", outputLength: " << text::characterCount(item.output)
      << ", isEnabled: " << (item.isEnabled ? "true" : "false") << ")";
  return out.str();
}

std::ostream& SymbolRuleEditing::operator<<(std::ostream& out, const Item& item) {
  return out << description(item);
}

const std::vector<SymbolRuleEditing::Pair>& SymbolRuleEditing::defaults(SymbolRule::Kind kind) {
  static const std::vector<Pair> sequences = [] {
    std::vector<Pair> made;
    for (const auto& rule : SymbolSequenceSet::defaultRules()) {
      made.push_back({std::string(rule.input), std::string(rule.symbol)});
    }
    return made;
  }();
  static const std::vector<Pair> readings = [] {
    std::vector<Pair> made;
    for (const SymbolDictionary::Entry& entry : SymbolDictionary::defaultEntries()) {
      std::string joined;
      for (const std::string& symbol : entry.symbols) {
        // One space between symbols and none in front gives the form that `SymbolRule::outputs`
        // splits again: ○ and ● become "○ ●".
        if (!joined.empty()) joined += ' ';
        joined += symbol;
      }
      made.push_back({entry.reading, std::move(joined)});
    }
    return made;
  }();
  switch (kind) {
    case SymbolRule::Kind::sequence:
      return sequences;
    case SymbolRule::Kind::reading:
      return readings;
  }
  return sequences;
}

std::vector<SymbolRuleEditing::Item> SymbolRuleEditing::items(
    SymbolRule::Kind kind, const std::vector<SymbolRule>& rules) {
  std::vector<const SymbolRule*> kept;
  CanonicalMap<const SymbolRule*> lastByInput;
  for (const SymbolRule& rule : rules) {
    if (rule.kind != kind) continue;
    kept.push_back(&rule);
    // A later rule overwrites an earlier one with the same input, so the last one decides, as in
    // `SymbolDictionary::symbols`.
    lastByInput[rule.input] = &rule;
  }
  std::vector<Item> result;
  CanonicalSet builtInInputs;
  for (const Pair& pair : defaults(kind)) {
    builtInInputs.insert(pair.input);
    const auto found = lastByInput.find(pair.input);
    if (found != lastByInput.end()) {
      result.push_back(
          {pair.input, found->second->output, found->second->isEnabled, Item::Origin::changed});
    } else {
      result.push_back({pair.input, pair.output, true, Item::Origin::standard});
    }
  }
  // Rules without a built-in pair follow in stored order, one item per rule even when two share an
  // input.
  for (const SymbolRule* rule : kept) {
    if (builtInInputs.contains(rule->input)) continue;
    result.push_back({rule->input, rule->output, rule->isEnabled, Item::Origin::added});
  }
  return result;
}

bool SymbolRuleEditing::save(const SymbolRule& rule, std::optional<std::string_view> replacing,
                             std::vector<SymbolRule>& rules) {
  if (!rule.isValid()) return false;
  // An edit can change the input itself: when B replaces A, stored rules for both go, so that the
  // new rule has no duplicate.
  const auto isReplaced = [&](const SymbolRule& stored) {
    return stored.kind == rule.kind &&
           (text::canonicallyEqual(stored.input, rule.input) ||
            (replacing && text::canonicallyEqual(stored.input, *replacing)));
  };
  // A full list still accepts an edit, since at least one rule leaves before the new one is added.
  const bool replacesOne = std::any_of(rules.begin(), rules.end(), isReplaced);
  if (!replacesOne &&
      static_cast<std::int64_t>(rules.size()) >= DefaultSettings::maximumSymbolRules) {
    return false;
  }
  // `rule` and `replacing` must not refer into `rules`, whose elements are moved here while both
  // are still being read.
  std::erase_if(rules, isReplaced);
  const Pair* standard = builtIn(rule.kind, rule.input);
  // Setting a built-in input back to its own output stores nothing: with the old rule erased,
  // `items` lists it as standard again.
  if (standard != nullptr && rule.isEnabled &&
      text::canonicallyEqual(rule.output, standard->output)) {
    return true;
  }
  rules.push_back(rule);
  return true;
}

}  // namespace yorune
