#pragma once

// Help for writing a template in an editor: what is being typed inside an open placeholder, the
// reference items that fit it, and the edit that inserts a chosen item at the caret.

#include <array>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/PositionRange.h"

namespace yorune {

namespace TextTemplate {

/// Where the caret stands inside an open placeholder.
struct Typing {
  enum class Kind {
    /// The whole body so far (name and steps), before any ":" or "|".
    name,
    /// The text after the last "|".
    filter,
    /// The trailing ASCII letters of the argument of a formatted date name, possibly none.
    format,
    /// Inside the argument of any other name.
    argument,
  };

  Kind kind = Kind::argument;
  /// Empty for `argument`.
  std::string text;

  static Typing name(std::string text) { return {Kind::name, std::move(text)}; }
  static Typing filter(std::string text) { return {Kind::filter, std::move(text)}; }
  static Typing format(std::string text) { return {Kind::format, std::move(text)}; }
  static Typing argument() { return {Kind::argument, {}}; }

  bool operator==(const Typing&) const = default;
};

constexpr std::array<std::string_view, 4> caseNames(Typing::Kind) {
  return {"name", "filter", "format", "argument"};
}

/// "Typing(kind: K, length: N)".
std::string description(const Typing& typing);
std::ostream& operator<<(std::ostream& out, const Typing& typing);

/// The unclosed placeholder that the text before the caret ends in, from its "{"; none when the
/// text does not end inside one ("{{" is a literal brace).
std::optional<std::string> openPlaceholder(std::string_view before);

/// What is being typed in the open placeholder that `before` ends in; none outside one.
std::optional<Typing> typing(std::string_view before);

/// `text` with the filter `filter` attached to the placeholder it ends with; none when it does
/// not end with a placeholder.
std::optional<std::string> addingFilter(std::string_view filter, std::string_view text);

/// `text` with `symbol` appended to the argument of the formatted date placeholder it ends with,
/// its filters kept; none when it does not end with a formatted date placeholder that has an
/// argument.
std::optional<std::string> addingFormatSymbol(std::string_view symbol, std::string_view text);

/// True when the placeholder body has no argument and names a formatted date ("datetime",
/// "date", "time", "utc").
bool acceptsFormat(std::string_view body);

/// The name part of a placeholder body.
std::string_view name(std::string_view body);

}  // namespace TextTemplate

/// The reference of the template language that an editor shows: groups of syntax items,
/// filters and format symbols, supplied by the caller.
struct TemplateReference {
  enum class Kind { syntax, filter, formatSymbol };

  struct Item {
    /// A placeholder with its braces, a filter name after "|", or a format symbol.
    std::string code;
    std::string meaning;
    /// Inserted where no placeholder can take the item.
    std::string sample;
    /// For the caller; nothing here reads it.
    bool isCodeValue = false;

    /// `sample` defaults to `code`.
    Item(std::string code, std::string meaning, std::optional<std::string> sample = std::nullopt,
         bool codeValue = false);

    bool operator==(const Item&) const = default;
  };

  struct Group {
    std::string title;
    Kind kind = Kind::syntax;
    std::vector<Item> items;

    bool operator==(const Group&) const = default;
  };

  struct Match {
    Item item;
    Kind kind = Kind::syntax;

    bool operator==(const Match&) const = default;
  };

  /// Replacing `range` (offsets in UTF-16 code units of the edited text) by `replacement`.
  struct Edit {
    PositionRange range;
    std::string replacement;

    bool operator==(const Edit&) const = default;
  };

  std::vector<Group> groups;

  /// The items that fit what is being typed, in group and item order: syntax items whose code
  /// continues the typed name (any letter case; one item per name while a name is still being
  /// typed), filters that continue the typed filter, format symbols that begin with the typed
  /// letters (exact case). None outside a placeholder or inside another name's argument, and for
  /// an empty name.
  std::optional<std::vector<Match>> matches(
      const std::optional<TextTemplate::Typing>& typing) const;

  /// The text before the caret after choosing `item`: a partly typed name, filter or format
  /// symbol is completed (no closing brace added), a filter or format symbol is attached to the
  /// placeholder just before the caret, or the item's sample is appended.
  static std::string inserting(const Item& item, Kind kind, std::string_view into);

  /// The edit that inserts `item` at `selection` of `text` (UTF-16 offsets, clamped to the
  /// text): it replaces the selection and the part of the text before it that the insertion
  /// rewrote. A bound inside a surrogate pair moves to the start of the pair, so no edit splits a
  /// character.
  static Edit insertion(const Item& item, Kind kind, std::string_view text,
                        PositionRange selection);

  bool operator==(const TemplateReference&) const = default;
};

constexpr std::array<std::string_view, 3> caseNames(TemplateReference::Kind) {
  return {"syntax", "filter", "formatSymbol"};
}

}  // namespace yorune

template <>
struct std::hash<yorune::TemplateReference::Item> {
  std::size_t operator()(const yorune::TemplateReference::Item& item) const noexcept;
};
