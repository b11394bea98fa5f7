/*
 * Turns the JSON bytes of a release manifest into typed values, then answers which package a
 * platform downloads and which release notes an update should show. Decoding goes in a fixed
 * order: size check, parsing, then sorting the history, and its trouble surfaces as one of two
 * coded errors. Paths and digests are stored as they were read and checked in package(), so a
 * malformed entry for one platform does not keep the manifest from decoding. ReleaseVersion::from
 * decides what counts as a version for the manifest, its notes and the folder names in paths, and
 * its nine-digit limit is what the packed sort keys rely on.
 */
#include "YoruneDomain/Update/UpdateManifest.h"

#include <algorithm>
#include <charconv>

#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Decoding.h"
#include "YoruneDomain/Support/HashCombine.h"
#include "YoruneDomain/Support/JSONValue.h"

namespace yorune {

namespace {

// Plain range comparisons keep this to ASCII whatever the locale, and stay well defined for the
// negative char values that UTF-8 bytes can have, which std::isdigit does not accept uncast.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlphanumeric(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Every piece between separators, empty ones included.
std::vector<std::string_view> pieces(std::string_view text, char separator) {
  // The pieces are views into `text`, so it must outlive them. "v1.2.3/" gives "v1.2.3" and "",
  // and an empty text gives one empty piece; isVersionedPath needs those empty pieces to notice a
  // trailing or doubled slash.
  std::vector<std::string_view> result;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      result.push_back(text.substr(start));
      return result;
    }
    result.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

[[noreturn]] void fail(UpdateManifestError error) { throw CodedError<UpdateManifestError>(error); }

// The characters RFC 3986 allows anywhere in a URI besides "%" escapes.
bool isUnreserved(char c) {
  return isAlphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool isSubDelimiter(char c) {
  return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos;
}

// True when `text` from `offset` holds a "%" escape with two hexadecimal digits.
bool isEscape(std::string_view text, std::size_t offset) {
  // The second digit sits at offset + 2, so that index must exist before it is read: "%4" at the
  // end of a text is no escape.
  return offset + 2 < text.size() && text[offset] == '%' && isHexDigit(text[offset + 1]) &&
         isHexDigit(text[offset + 2]);
}

// Walks `part` and checks that every character is allowed by `allowed` or is a complete escape.
template <class Allowed>
bool consistsOf(std::string_view part, Allowed allowed) {
  for (std::size_t i = 0; i < part.size(); ++i) {
    if (part[i] == '%') {
      if (!isEscape(part, i)) return false;
      // Together with the loop's own increment this passes over all three characters of the
      // escape.
      i += 2;
    } else if (!allowed(part[i])) {
      return false;
    }
  }
  return true;
}

bool isPathCharacter(char c) {
  return isUnreserved(c) || isSubDelimiter(c) || c == ':' || c == '@';
}

// Takes the host with user info and port already cut off. Only the characters are checked, so a
// colon is accepted inside brackets, where an IPv6 address needs it, and nowhere else.
bool isHost(std::string_view host) {
  if (host.empty()) return false;
  if (host.front() == '[') {
    if (host.size() < 3 || host.back() != ']') return false;
    // consistsOf lets complete escapes through whatever the predicate says, so the separate search
    // for "%" is what bars them between the brackets.
    return consistsOf(host.substr(1, host.size() - 2),
                      [](char c) { return isHexDigit(c) || c == ':' || c == '.'; }) &&
           host.find('%') == std::string_view::npos;
  }
  return consistsOf(host, [](char c) { return isUnreserved(c) || isSubDelimiter(c); });
}

// An absolute "https" URI with a non-empty host, an optional port, and nothing but
// unreserved, reserved and escaped characters.
bool isSecureURL(std::string_view text) {
  constexpr std::string_view scheme = "https://";
  if (!text.starts_with(scheme)) return false;
  const std::string_view rest = text.substr(scheme.size());
  const std::size_t authorityEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authorityEnd);
  std::string_view tail =
      authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
  // Everything up to the last "@" is user info. Its allowed characters do not include "@", so
  // "a@b@host" fails here instead of being split in some other way.
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
    const auto userInfo = authority.substr(0, at);
    if (!consistsOf(userInfo,
                    [](char c) { return isUnreserved(c) || isSubDelimiter(c) || c == ':'; })) {
      return false;
    }
    authority = authority.substr(at + 1);
  }
  std::string_view host = authority;
  // A colon starts a port only when it follows the closing bracket. In "[::1]:443" the last colon
  // is at 5 and the bracket at 4, so the port is "443"; in "[::1]" the last colon is at 2 and
  // belongs to the address.
  const std::size_t portStart = authority.rfind(':');
  const std::size_t literalEnd = authority.rfind(']');
  if (portStart != std::string_view::npos &&
      (literalEnd == std::string_view::npos || portStart > literalEnd)) {
    host = authority.substr(0, portStart);
    // An empty port passes, since all_of is true for an empty range; RFC 3986 allows "host:" as
    // well.
    if (!std::all_of(authority.begin() + static_cast<std::ptrdiff_t>(portStart) + 1,
                     authority.end(), isDigit)) {
      return false;
    }
  }
  if (!isHost(host)) return false;

  // The fragment has to come off before the query is looked for, because a fragment may contain
  // "?": in "/a#b?c" the path is "/a", the fragment is "b?c" and there is no query.
  const std::size_t fragmentStart = tail.find('#');
  const std::string_view fragment =
      fragmentStart == std::string_view::npos ? std::string_view() : tail.substr(fragmentStart + 1);
  tail = tail.substr(0, fragmentStart);
  const std::size_t queryStart = tail.find('?');
  const std::string_view query =
      queryStart == std::string_view::npos ? std::string_view() : tail.substr(queryStart + 1);
  const std::string_view path = tail.substr(0, queryStart);
  // "#" is not among these characters, so a second "#" makes the whole address fail.
  const auto isQueryCharacter = [](char c) { return isPathCharacter(c) || c == '/' || c == '?'; };
  return consistsOf(path, [](char c) { return isPathCharacter(c) || c == '/'; }) &&
         consistsOf(query, isQueryCharacter) && consistsOf(fragment, isQueryCharacter);
}

UpdateManifest::Map stringMap(const JSONValue& value) {
  return decoding::map<UpdateManifest::Map>(value, decoding::string);
}

// Newest first; equal versions keep their order in the file. A history already in order (as
// published) costs one pass; otherwise small keys are sorted, the position breaking ties, and
// the notes are moved into place along the cycles of that order.
void sortNewestFirst(std::vector<ReleaseNote>& notes) {
  // Strictly newer, so equal neighbours count as sorted and a history with repeated versions can
  // still take the early return.
  const auto newer = [](const ReleaseNote& a, const ReleaseNote& b) {
    return a.version > b.version;
  };
  if (std::is_sorted(notes.begin(), notes.end(), newer)) return;
  // Parsed numbers have at most nine digits, so minor and patch share one 64-bit word.
  struct Key {
    std::uint64_t major;
    std::uint64_t minorPatch;
    std::size_t position;
  };
  std::vector<Key> keys;
  keys.reserve(notes.size());
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const ReleaseVersion& v = notes[i].version;
    // Nine digits reach at most 999,999,999, below 2^30 = 1,073,741,824, so the patch never spills
    // into the minor bits. 1.2.3 becomes major 1 and 2 * 2^30 + 3 = 2,147,483,651. Raising the
    // digit limit in ReleaseVersion::from would break this packing.
    keys.push_back(
        {static_cast<std::uint64_t>(v.major),
         (static_cast<std::uint64_t>(v.minor) << 30) | static_cast<std::uint64_t>(v.patch), i});
  }
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.major != b.major) return a.major > b.major;
    if (a.minorPatch != b.minorPatch) return a.minorPatch > b.minorPatch;
    // std::sort is not stable; comparing positions last is what keeps equal versions in file
    // order.
    return a.position < b.position;
  });
  // Slot i takes the note from keys[i].position; each cycle of that mapping is walked once.
  std::vector<bool> placed(notes.size(), false);
  // For 1.0.0, 3.0.0, 2.0.0 the sorted positions are 1, 2, 0. The note in slot 0 is held aside,
  // slot 0 takes 3.0.0 from slot 1, slot 1 takes 2.0.0 from slot 2, and slot 2, whose source is
  // the start, receives the held 1.0.0.
  for (std::size_t start = 0; start < notes.size(); ++start) {
    if (placed[start] || keys[start].position == start) continue;
    ReleaseNote held = std::move(notes[start]);
    std::size_t slot = start;
    while (keys[slot].position != start) {
      // Slot `slot` has already been moved from at this point, so overwriting it loses nothing.
      notes[slot] = std::move(notes[keys[slot].position]);
      placed[slot] = true;
      slot = keys[slot].position;
    }
    notes[slot] = std::move(held);
    placed[slot] = true;
  }
}

}  // namespace

std::optional<ReleaseVersion> ReleaseVersion::from(std::string_view text) {
  std::array<std::int64_t, 3> numbers{};
  std::size_t offset = 0;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const std::size_t end = i + 1 < numbers.size() ? text.find('.', offset) : text.size();
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view part = text.substr(offset, end - offset);
    // The length limit comes before the conversion, so from_chars cannot overflow 64 bits and its
    // result needs no check.
    if (part.empty() || part.size() > 9 || !std::all_of(part.begin(), part.end(), isDigit)) {
      return std::nullopt;
    }
    std::from_chars(part.data(), part.data() + part.size(), numbers[i]);
    // At most text.size() while parts remain, which substr still accepts: "1.2." yields an empty
    // third part and is rejected.
    offset = end + 1;
  }
  return ReleaseVersion{.major = numbers[0], .minor = numbers[1], .patch = numbers[2]};
}

std::string ReleaseVersion::description() const {
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

std::ostream& operator<<(std::ostream& stream, const ReleaseVersion& version) {
  return stream << version.description();
}

std::ostream& operator<<(std::ostream& stream, const ReleaseNote& note) {
  return stream << "ReleaseNote(version: " << note.version
                << ", dateLength: " << text::characterCount(note.date)
                << ", notesLength: " << text::characterCount(note.notes) << ")";
}

std::ostream& operator<<(std::ostream& stream, const UpdateManifest& manifest) {
  return stream << "UpdateManifest(version: " << manifest.version
                << ", files: " << manifest.files.size() << ", sha256: " << manifest.sha256.size()
                << ", releases: " << manifest.releases.size() << ")";
}

UpdateManifest UpdateManifest::decode(std::string_view data) {
  if (data.size() > static_cast<std::size_t>(DefaultSettings::maximumUpdateManifestBytes)) {
    fail(UpdateManifestError::tooLarge);
  }
  UpdateManifest manifest;
  try {
    const JSONValue document = JSONValue::parse(data);
    const decoding::Record record(document);
    // Parsed here but judged after the other members; the outcome is `unreadable` whichever of
    // them is wrong.
    const std::optional<ReleaseVersion> version = ReleaseVersion::from(record.string("version"));
    manifest.files = record.decode("files", stringMap);
    manifest.sha256 = record.decodeOptional("sha256", stringMap).value_or(Map{});
    if (const JSONValue* releases = record.optional("releases")) {
      const JSONValue::Array& elements = decoding::array(*releases);
      manifest.releases.reserve(elements.size());
      for (const JSONValue& element : elements) {
        const decoding::Record note(element);
        // All three strings are read before the version is judged, so an entry with a missing date
        // or one of the wrong type fails the whole manifest even if its version would have had it
        // dropped.
        const std::string noteVersion = note.string("version");
        const std::string date = note.string("date");
        const std::string notes = note.string("notes");
        if (const auto parsed = ReleaseVersion::from(noteVersion)) {
          manifest.releases.push_back(ReleaseNote{*parsed, date, notes});
        }
      }
    }
    if (!version) fail(UpdateManifestError::unreadable);
    manifest.version = *version;
  } catch (const DecodingError&) {
    // The decoding error's own message ends here; callers see only the code.
    fail(UpdateManifestError::unreadable);
  }
  sortNewestFirst(manifest.releases);
  return manifest;
}

bool UpdateManifest::isVersionedPath(std::string_view path) {
  const auto parts = pieces(path, '/');
  if (parts.size() != 2) return false;
  const std::string_view folder = parts[0];
  const std::string_view name = parts[1];
  if (!folder.starts_with('v') || !ReleaseVersion::from(folder.substr(1))) return false;
  // Requiring a letter or digit first also rules out "." and ".." as names, so "v1.2.3/.." is
  // refused while "v1.2.3/app-1.2.3.zip" passes.
  if (name.empty() || !isAlphanumeric(name.front())) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return isAlphanumeric(c) || c == '.' || c == '_' || c == '-'; });
}

std::optional<UpdatePackage> UpdateManifest::package(UpdatePlatform platform,
                                                     std::string_view baseURL) const {
  const std::string_view key = name(platform);
  const auto path = files.find(key);
  const auto digest = sha256.find(key);
  if (path == files.end() || digest == sha256.end()) return std::nullopt;
  // Works on a copy, so the manifest keeps the digest as published while the check below and the
  // returned package use lowercase.
  std::string lowercased = digest->second;
  for (char& c : lowercased) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (!isVersionedPath(path->second)) return std::nullopt;
  if (lowercased.size() != 64 || !std::all_of(lowercased.begin(), lowercased.end(), [](char c) {
        return isDigit(c) || (c >= 'a' && c <= 'f');
      })) {
    return std::nullopt;
  }
  if (!baseURL.starts_with("https://") || !baseURL.ends_with('/')) return std::nullopt;
  std::string url(baseURL);
  url += path->second;
  if (!isSecureURL(url)) return std::nullopt;
  // isVersionedPath has established that there is exactly one slash, so the rest is the file name:
  // "v1.2.3/a.zip" gives "a.zip".
  std::string fileName = path->second.substr(path->second.find('/') + 1);
  return UpdatePackage{std::move(url), std::move(fileName), std::move(lowercased)};
}

std::vector<ReleaseNote> UpdateManifest::notes(const ReleaseVersion& newerThan) const {
  std::vector<ReleaseNote> result;
  for (const ReleaseNote& note : releases) {
    // With 1.0.0 installed and a manifest version of 1.2.0, notes for 1.3.0, 1.2.0, 1.1.0 and
    // 1.0.0 yield those for 1.2.0 and 1.1.0. The upper bound keeps out entries above the release
    // being offered.
    if (note.version > newerThan && note.version <= version) result.push_back(note);
  }
  return result;
}

}  // namespace yorune

std::size_t std::hash<yorune::ReleaseVersion>::operator()(
    const yorune::ReleaseVersion& version) const noexcept {
  // Uses the same three fields that operator== compares, so equal versions hash alike; a field
  // added to the type has to be considered here too.
  std::size_t seed = std::hash<std::int64_t>{}(version.major);
  for (const std::int64_t field : {version.minor, version.patch}) {
    yorune::hashCombine(seed, std::hash<std::int64_t>{}(field));
  }
  return seed;
}
