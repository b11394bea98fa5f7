#include "YoruneDomain/Support/WebAddress.h"

#include <cstddef>

namespace yorune {
namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isUnreserved(char c) {
  return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool isSubDelimiter(char c) {
  switch (c) {
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=':
      return true;
    default:
      return false;
  }
}

// True when every character of `text` is unreserved, a sub-delimiter, one of `extra`, or part
// of a "%" escape of two hexadecimal digits.
bool isEscapedRun(std::string_view text, std::string_view extra) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      // Both digits must lie inside the text: "%41" passes with i + 2 = 2 and size 3, while "%4"
      // fails before anything past the end is read.
      if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) {
        return false;
      }
      i += 2;
      continue;
    }
    // Bytes outside ASCII match none of these sets, so such text must arrive percent-escaped.
    if (!isUnreserved(c) && !isSubDelimiter(c) && extra.find(c) == std::string_view::npos) {
      return false;
    }
  }
  return true;
}

// A number from 0 to 255 without leading zeros: "0" and "255" pass, "01" and "256" do not. The
// three-character limit also keeps the sum at 999 or below, far from overflow.
bool isDecimalOctet(std::string_view text) {
  if (text.empty() || text.size() > 3) return false;
  for (const char c : text) {
    if (!isDigit(c)) return false;
  }
  if (text.size() > 1 && text.front() == '0') return false;
  int value = 0;
  for (const char c : text) value = value * 10 + (c - '0');
  return value <= 255;
}

// An empty octet fails, so "1.2.3." and "1..2.3" are refused before the count is compared with
// four.
bool isIPv4(std::string_view text) {
  int octets = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    const std::string_view octet =
        text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
    if (!isDecimalOctet(octet)) return false;
    ++octets;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return octets == 4;
}

bool isH16(std::string_view text) {
  if (text.empty() || text.size() > 4) return false;
  for (const char c : text) {
    if (!isHexDigit(c)) return false;
  }
  return true;
}

// The number of 16-bit pieces of `text`, groups of hexadecimal digits separated by ":", the last
// of which may be an IPv4 address (two pieces) when `allowsIPv4`; none when it is malformed. An
// empty text has no pieces.
std::optional<int> pieceCount(std::string_view text, bool allowsIPv4) {
  if (text.empty()) return 0;
  int pieces = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t colon = text.find(':', start);
    const std::string_view group =
        text.substr(start, colon == std::string_view::npos ? text.npos : colon - start);
    if (colon == std::string_view::npos) {
      if (allowsIPv4 && group.find('.') != std::string_view::npos) {
        if (!isIPv4(group)) return std::nullopt;
        return pieces + 2;
      }
      // A trailing ":" leaves an empty last group, which fails here.
      if (!isH16(group)) return std::nullopt;
      return pieces + 1;
    }
    if (!isH16(group)) return std::nullopt;
    ++pieces;
    start = colon + 1;
  }
}

bool isIPv6(std::string_view text) {
  const std::size_t gap = text.find("::");
  if (gap == std::string_view::npos) {
    const auto pieces = pieceCount(text, true);
    return pieces && *pieces == 8;
  }
  // Searching from gap + 1 catches overlapping pairs as well, so ":::" is refused.
  if (text.find("::", gap + 1) != std::string_view::npos) return false;
  // An IPv4 tail may only end the whole address, so it is not allowed before the gap.
  const auto before = pieceCount(text.substr(0, gap), false);
  const auto after = pieceCount(text.substr(gap + 2), true);
  // "::" stands for at least one piece.
  return before && after && *before + *after <= 7;
}

bool isIPvFuture(std::string_view text) {
  // The shortest form is four characters, such as "v1.a": the letter, one hexadecimal digit, a dot
  // and one more character.
  if (text.size() < 4 || (text[0] != 'v' && text[0] != 'V')) return false;
  const std::size_t dot = text.find('.', 1);
  if (dot == std::string_view::npos || dot == 1) return false;
  for (std::size_t i = 1; i < dot; ++i) {
    if (!isHexDigit(text[i])) return false;
  }
  const std::string_view rest = text.substr(dot + 1);
  if (rest.empty()) return false;
  for (const char c : rest) {
    if (!isUnreserved(c) && !isSubDelimiter(c) && c != ':') return false;
  }
  return true;
}

// An empty port passes, so "host:" is accepted, and the number has no upper limit.
bool isPort(std::string_view text) {
  for (const char c : text) {
    if (!isDigit(c)) return false;
  }
  return true;
}

// The host of an authority, or none when the authority is malformed or its host empty.
std::optional<std::string_view> authorityHost(std::string_view authority) {
  // The first "@" ends the user information. A second one would fall into the host, where it is
  // not an allowed character, so the address is refused.
  const std::size_t at = authority.find('@');
  if (at != std::string_view::npos) {
    if (!isEscapedRun(authority.substr(0, at), ":")) return std::nullopt;
    authority.remove_prefix(at + 1);
  }
  std::string_view host;
  std::string_view afterHost;
  // Brackets are handled first because an IPv6 address contains ":" itself, which would otherwise
  // be taken for the start of the port.
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view literal = authority.substr(1, close - 1);
    if (!isIPv6(literal) && !isIPvFuture(literal)) return std::nullopt;
    // The brackets stay part of the host, as in "[::1]".
    host = authority.substr(0, close + 1);
    afterHost = authority.substr(close + 1);
  } else {
    const std::size_t colon = authority.find(':');
    host = authority.substr(0, colon);
    afterHost = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
    // A registered name; an IPv4 address is one too.
    if (host.empty() || !isEscapedRun(host, "")) return std::nullopt;
  }
  if (!afterHost.empty() && (afterHost.front() != ':' || !isPort(afterHost.substr(1)))) {
    return std::nullopt;
  }
  return host;
}

}  // namespace

std::optional<WebAddress> readWebAddress(std::string_view text) {
  const std::size_t colon = text.find(':');
  // An empty text has no colon, so text[0] is read only when a character exists.
  if (colon == std::string_view::npos || colon == 0 || !isAlpha(text[0])) return std::nullopt;
  const std::string_view scheme = text.substr(0, colon);
  for (const char c : scheme) {
    if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
  }
  std::string_view rest = text.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return std::nullopt;
  rest.remove_prefix(2);

  const std::size_t authorityEnd = rest.find_first_of("/?#");
  const auto host = authorityHost(rest.substr(0, authorityEnd));
  if (!host) return std::nullopt;
  // The delimiter stays at the front of the rest. The test for npos is needed because substr
  // throws when its start lies past the end.
  rest = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);

  // The fragment is cut off before looking for "?", since a fragment may contain one: in "/a#b?c"
  // the query is empty and the fragment is "b?c".
  const std::size_t hash = rest.find('#');
  const std::string_view fragment =
      hash == std::string_view::npos ? std::string_view() : rest.substr(hash + 1);
  rest = rest.substr(0, hash);
  const std::size_t question = rest.find('?');
  const std::string_view query =
      question == std::string_view::npos ? std::string_view() : rest.substr(question + 1);
  const std::string_view path = rest.substr(0, question);
  // The path after the authority is empty or begins with "/"; its segments, the query and the
  // fragment take the same characters, and "/" and "?" where the grammar allows them.
  if (!isEscapedRun(path, ":@/") || !isEscapedRun(query, ":@/?") ||
      !isEscapedRun(fragment, ":@/?")) {
    return std::nullopt;
  }
  // Scheme and host keep the letter case and escapes of the input.
  return WebAddress{std::string(scheme), std::string(*host)};
}

}  // namespace yorune
