#pragma once

// A scalar writer of simdjson's DOM tape for small texts (JSONSmallText.h reads them), which
// writes the same words and strings as simdjson; for anything it leaves to simdjson it answers 0.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "YoruneDomain/Support/JSONSmallText.h"

namespace yorune {

class JSONValue;

namespace detail {

/// Writes the tape (at most `kSmallTapeWords` words) and the strings (at most
/// `smallTapeStringBytes(text.size())` bytes) that simdjson's DOM parser writes for `text`;
/// the number of tape words, or 0 when it leaves the text to simdjson. The text needs no
/// padding.
std::size_t writeSmallTape(std::string_view text, std::uint64_t* tape, std::uint8_t* strings);

/// What simdjson's DOM parser writes for `text`, to check the writer against: its tape words and
/// its strings up to the end of the last; nullopt when it refuses the text. Its parser is built
/// with this library's own settings, which change the parser's layout.
struct SimdjsonTape {
  std::vector<std::uint64_t> words;
  std::vector<std::uint8_t> strings;
};
std::optional<SimdjsonTape> simdjsonTape(std::string_view text);

/// The document of a small text as a parse reads it: its values made straight from the text when
/// `direct`, else read from the tape written for it; nullopt when the text is left to simdjson.
std::optional<JSONValue> readSmallDocument(std::string_view text, bool direct);

}  // namespace detail

}  // namespace yorune
