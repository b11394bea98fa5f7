#pragma once

// A strict reader of absolute web addresses ("scheme://authority/path?query#fragment"), for
// targets that an application will open: text that is not such an address in every detail is
// refused rather than repaired.

#include <optional>
#include <string>
#include <string_view>

namespace yorune {

struct WebAddress {
  /// As written (compare it lowercased).
  std::string scheme;
  /// A registered name, an IPv4 address or a bracketed IP literal, as written; never empty.
  std::string host;

  bool operator==(const WebAddress&) const = default;
};

/// The scheme and host of `text` when it is an RFC 3986 URI with an authority: a scheme, "//",
/// optional userinfo and "@", a non-empty host, an optional ":" and port digits, then a path,
/// query and fragment made only of the characters the grammar allows, with every "%" starting a
/// two-digit hexadecimal escape. None for anything else: no "//" ("javascript:x", "https:foo"),
/// an empty host ("https:///x"), raw spaces, control characters, non-ASCII or ill-formed
/// escapes anywhere.
std::optional<WebAddress> readWebAddress(std::string_view text);

}  // namespace yorune
