#pragma once

// The user's symbol rules, and the compiled symbol sequences that the composition buffer matches
// against the end of its kana.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/JSONValue.h"

namespace yorune {

/// One symbol rule: a sequence rule turns typed ASCII symbols into one symbol, a reading rule
/// gives the symbols offered for a reading. Stored as {"kind", "input", "output", "isEnabled"}.
struct SymbolRule {
  enum class Kind { sequence, reading };

  Kind kind = Kind::sequence;
  /// The typed symbols of a sequence rule; the reading of a reading rule.
  std::string input;
  /// The symbol of a sequence; for a reading rule one or more symbols separated by spaces.
  std::string output;
  /// A disabled rule stays in the list but produces nothing.
  bool isEnabled = true;

  /// True when `input` has 1 to 12 characters, `output` at most 200 and is non-empty unless the
  /// rule is disabled, and, for a sequence rule, `input` has at least 2 characters, each a single
  /// ASCII scalar that is neither a letter, a digit nor whitespace.
  bool isValid() const;

  /// `output` split at every space, empty pieces dropped.
  std::vector<std::string> outputs() const;

  /// Reads all four members (other members are ignored). Throws `DecodingError` when one is
  /// missing or of the wrong type, or "kind" names no kind.
  static SymbolRule decode(const JSONValue& value);
  /// All four members, always.
  JSONValue encode() const;

  /// All four fields; texts under canonical equivalence.
  bool operator==(const SymbolRule& other) const;
};

constexpr std::array<std::string_view, 2> caseNames(SymbolRule::Kind) {
  return {"sequence", "reading"};
}

/// "SymbolRule(kind: K, inputLength: N, outputLength: M, isEnabled: B)"; never the texts.
std::string description(const SymbolRule& rule);
std::ostream& operator<<(std::ostream& out, const SymbolRule& rule);

/// The sequence rules compiled to the forms their inputs take inside the composed kana, in
/// matching order (longest form first). Immutable once built; compositions share one set through
/// `std::shared_ptr<const SymbolSequenceSet>`.
class SymbolSequenceSet {
 public:
  struct Form {
    /// The text the composed kana holds once the sequence is typed.
    std::string form;
    std::string symbol;

    /// Both texts under canonical equivalence.
    bool operator==(const Form& other) const;
  };

  struct DefaultRule {
    std::string_view input;
    std::string_view symbol;
  };

  struct Match {
    /// Characters of the form, to be replaced at the end of the text.
    std::int64_t length = 0;
    std::string symbol;

    bool operator==(const Match& other) const = default;
  };

  /// The built-in sequences, switched off or replaced by a user sequence rule with the same input
  /// (enabled or not), then the enabled user sequence rules with an input, in list order. Reading
  /// rules are ignored. Forms of fewer than 2 characters are dropped.
  explicit SymbolSequenceSet(std::span<const SymbolRule> rules = {});

  /// The set built from no user rules, built once on first use and shared by every caller.
  static const std::shared_ptr<const SymbolSequenceSet>& standard();

  /// The six built-in arrows ("->" to "<=>").
  static std::span<const DefaultRule> defaultRules();

  const std::vector<Form>& forms() const { return forms_; }

  /// The characters of the longest form (0 when there are none): a text's last this many
  /// characters decide `match`.
  std::int64_t longestFormLength() const { return longestFormLength_; }

  /// The first form, in matching order, that the characters of `suffixOf` end with, compared
  /// under canonical equivalence; none when no form does.
  std::optional<Match> match(std::string_view suffixOf) const;

  /// False when no form ends with the scalar `last`: a text whose last character is that scalar
  /// alone, and one NFC leaves unchanged, then matches no form.
  bool mayEndWith(char32_t last) const {
    // The buffer asks on every key it resolves; a scalar whose low byte no last scalar shares is
    // answered by one bit.
    if (((lastScalarBytes_[(last >> 6) & 3] >> (last & 63)) & 1) == 0) return false;
    return endsSomeForm(last);
  }

  /// False when no form ends a text whose characters from a point where segmentation restarts
  /// (`text::restartPoint`) on are `tail`. Keys outside the simple scalars leave the kana with one
  /// such end key after key (a letter and its mark), so each answer is kept for the next asks.
  bool mayMatchEndingWith(std::string_view tail) const;

  /// The forms, pair by pair.
  bool operator==(const SymbolSequenceSet& other) const { return forms_ == other.forms_; }

 private:
  /// What typing `character` puts into the composed kana: "-" gives "ー", "~" gives "〜", other
  /// ASCII punctuation its full-width form; every other character itself.
  static std::string readingForm(std::string_view character);
  bool endsSomeForm(char32_t last) const;

  std::vector<Form> forms_;
  std::int64_t longestFormLength_ = 0;
  // Per form: its characters, and its NFC form, whose bytes end a text in NFC that ends with
  // the form, so that one byte comparison rules most forms out of a match.
  std::vector<std::int64_t> formLengths_;
  std::vector<std::string> normalizedForms_;
  // The last scalar of each NFC form.
  std::vector<char32_t> lastScalars_;
  // The low bytes of `lastScalars_`, a bit each.
  std::array<std::uint64_t, 4> lastScalarBytes_{};
  // Tells sets apart among the answers `mayMatchEndingWith` keeps; a copy has the same forms, and
  // so the same answers.
  std::uint64_t id_ = 0;
};

/// "SymbolSequenceSet(forms: N)".
std::string description(const SymbolSequenceSet& set);
std::ostream& operator<<(std::ostream& out, const SymbolSequenceSet& set);

}  // namespace yorune

template <>
struct std::hash<yorune::SymbolRule> {
  /// Equal rules hash alike.
  std::size_t operator()(const yorune::SymbolRule& rule) const noexcept;
};
