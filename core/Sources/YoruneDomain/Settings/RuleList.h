#pragma once

// The rules shared by the lists the user edits.

#include <string_view>

namespace yorune::RuleListEditing {

/// True for a correction exception of 1 to 64 characters (`maximumExceptionLength`).
bool isValidException(std::string_view text);

/// True for a hidden prediction of 1 to 64 characters (`maximumHiddenPredictionLength`) with no
/// tab and no character that begins with a line break (LF, VT, FF, CR, NEL, LS, PS).
bool isValidHiddenPrediction(std::string_view text);

}  // namespace yorune::RuleListEditing
