#pragma once

// The test that every stored free-text field (comments, labels, titles, imported words) applies
// before a text may be written into a tab- or line-separated file.

#include <string_view>

namespace yorune {

/// True when a character of `text` is a tab or begins with a line-break scalar (U+000A to
/// U+000D, U+0085, U+2028, U+2029). A CR LF pair counts, since it begins with CR.
bool hasTabOrLineBreak(std::string_view text);

}  // namespace yorune
