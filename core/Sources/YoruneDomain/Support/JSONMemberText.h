#pragma once

// Where each member of a JSON object, or each element of an array, lies in its text, so that one
// of them can be read on its own into a value that owns its memory.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Support/Borrowing.h"
#include "YoruneDomain/Support/FunctionRef.h"

namespace yorune {

/// One member of a JSON object as its text holds it.
struct JSONMemberText {
  /// The key with its escapes resolved.
  std::string key;
  /// The text of the member's value, a view into the text the members were found in.
  std::string_view value;
  /// The texts of the value's elements, in order, views as above: for an array value whose
  /// elements were asked for, none otherwise.
  std::optional<std::vector<std::string_view>> elements;
};

/// The members of the object `text` holds (after a UTF-8 byte order mark), in the order of the
/// text, repeated keys included. Meant for a text `JSONValue::parse` accepts, which it does not
/// check again: none when the text is no object or breaks off, and for other malformed text
/// what it gives may not parse. The members view the text, so a temporary gives none.
std::optional<std::vector<JSONMemberText>> jsonMemberTexts(std::string_view text);
template <TemporaryOwner<std::string_view> Text>
std::optional<std::vector<JSONMemberText>> jsonMemberTexts(Text&&) = delete;

/// As above, and for each member whose key passes `withElements` and whose value is an array, the
/// texts of its elements too, found in the same pass over the text.
std::optional<std::vector<JSONMemberText>> jsonMemberTexts(
    std::string_view text, FunctionRef<bool(std::string_view key)> withElements);
template <TemporaryOwner<std::string_view> Text>
std::optional<std::vector<JSONMemberText>> jsonMemberTexts(
    Text&&, FunctionRef<bool(std::string_view key)> withElements) = delete;

/// The texts of the elements of the array `text` holds, in order, views into `text`. Meant, as
/// above, for a text `JSONValue::parse` accepts: none when the text is no array or breaks off.
std::optional<std::vector<std::string_view>> jsonElementTexts(std::string_view text);

}  // namespace yorune
