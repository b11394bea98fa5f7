/*
 * Parses typed text into a postal code query in one pass: each character is tried as a digit, then
 * as a separator, and the first that fits neither place ends the parse with no result.
 */
#include "YoruneDomain/Postal/PostalCode.h"

#include <algorithm>
#include <array>
#include <ostream>

#include "YoruneDomain/Support/Text.h"

namespace yorune::PostalCode {
namespace {

constexpr std::array<std::string_view, 5> separatorTable{"-", "ー", "－", "‐", "−"};

// The ASCII digit of a character that is one scalar "0" to "9" or "０" to "９".
std::optional<char> digit(std::string_view character) {
  std::size_t offset = 0;
  const char32_t c = text::decodeScalar(character, offset);
  // Rejects a character of several scalars, such as a digit with a combining mark.
  if (offset != character.size()) return std::nullopt;
  if (c >= U'0' && c <= U'9') return static_cast<char>(c);
  // "５" is U+FF15, 5 past "０", so it becomes '5' and the code stays ASCII.
  if (c >= U'０' && c <= U'９') return static_cast<char>('0' + (c - U'０'));
  return std::nullopt;
}

}  // namespace

std::optional<Query> query(std::string_view text) {
  Query result;
  for (const std::string_view character : text::Characters(text)) {
    if (const std::optional<char> d = digit(character)) {
      // More than seven digits can never become a code.
      if (result.code.size() == 7) return std::nullopt;
      result.code += *d;
      continue;
    }
    const bool isSeparator =
        std::find(separatorTable.begin(), separatorTable.end(), character) != separatorTable.end();
    // "123-4567" passes; "12-34567" and "123--4567" do not.
    if (!isSeparator || result.hasSeparator || result.code.size() != 3) return std::nullopt;
    result.hasSeparator = true;
  }
  // Catches input that ends early, such as "123-" or empty text.
  if (result.code.size() != 7) return std::nullopt;
  return result;
}

std::ostream& operator<<(std::ostream& out, const Query& query) {
  return out << "Query(hasSeparator: " << (query.hasSeparator ? "true" : "false") << ")";
}

// The span stays valid because the table has static storage.
std::span<const std::string_view> separators() { return separatorTable; }

}  // namespace yorune::PostalCode
