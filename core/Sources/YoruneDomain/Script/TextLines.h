#pragma once

// The line splitter and the trim that every reader of a line-based text uses.

#include <string>
#include <string_view>
#include <vector>

namespace yorune {

/// The lines of `of`, in order, without their breaks and otherwise untouched; empty lines are
/// dropped. A break is any newline character (LF, VT, FF, CR, NEL, LS, PS), and CR LF is one
/// break. An empty text, or one of breaks only, gives no lines.
std::vector<std::string> nonEmptyLines(std::string_view of);

/// The text without the spaces, ideographic spaces (U+3000) and tabs at its start and end; line
/// breaks and other whitespace stay.
std::string trimmed(std::string_view text);

}  // namespace yorune
