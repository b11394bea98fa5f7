#pragma once

// The application-rule CSV ("app_id,mode") and the test every stored or imported identifier
// passes.

#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace yorune::ProfileRuleCSV {

/// The 14 characters an identifier may hold besides letters and numbers: . - _ space + ( ) & ! #
/// ' ~ [ ].
const std::set<std::string, std::less<>>& identifierSymbols();

/// True for 1 to 255 characters, each a letter, a number or one of `identifierSymbols`, not
/// starting with "=", "+", "-", "@" or a space (which a spreadsheet would read as a formula or
/// trim) and not ending with a space.
bool isValidIdentifier(std::string_view identifier);

}  // namespace yorune::ProfileRuleCSV
