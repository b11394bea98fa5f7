#pragma once

// The editing model of the settings screen where the user changes the built-in symbol readings
// and symbol sequences; the changes are kept as the user's symbol rules.

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Symbols/SymbolRule.h"

namespace yorune::SymbolRuleEditing {

/// One row of the editing list.
struct Item {
  enum class Origin {
    /// A built-in entry without a user rule.
    standard,
    /// A built-in entry that a user rule overrides.
    changed,
    /// A user rule whose input no built-in entry has.
    added,
  };

  std::string input;
  std::string output;
  bool isEnabled = true;
  Origin origin = Origin::standard;

  /// All four fields; texts under canonical equivalence.
  bool operator==(const Item& other) const;
};

constexpr std::array<std::string_view, 3> caseNames(Item::Origin) {
  return {"standard", "changed", "added"};
}

/// "Item(origin: O, inputLength: N, outputLength: M, isEnabled: B)".
std::string description(const Item& item);
std::ostream& operator<<(std::ostream& out, const Item& item);

struct Pair {
  std::string input;
  std::string output;

  bool operator==(const Pair&) const = default;
};

/// The built-in pairs of a kind: the six arrows for `sequence`; for `reading` each reading of
/// the symbol dictionary in sorted order, with its symbols joined by single spaces. Built once
/// on first use.
const std::vector<Pair>& defaults(SymbolRule::Kind kind);

/// The built-in rows of `kind` in order, each `changed` by the last user rule with its input or
/// `standard`, then the user rules with inputs of their own in list order (`added`).
std::vector<Item> items(SymbolRule::Kind kind, const std::vector<SymbolRule>& rules);

/// Stores an edited row: `rule` replaces every user rule of its kind with its input or the
/// input `replacing` that the row had before. Nothing is stored when the rule is enabled and
/// gives a built-in row its built-in output. False, with `rules` unchanged, for an invalid rule,
/// or for a new input when `rules` already holds `DefaultSettings::maximumSymbolRules`.
bool save(const SymbolRule& rule, std::optional<std::string_view> replacing,
          std::vector<SymbolRule>& rules);

}  // namespace yorune::SymbolRuleEditing
