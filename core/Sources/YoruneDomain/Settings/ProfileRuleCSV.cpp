#include "YoruneDomain/Settings/ProfileRuleCSV.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_set>
#include <utility>

#include "YoruneDomain/Script/TextLines.h"
#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Settings/Settings.h"
#include "YoruneDomain/Support/ASCII.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/HashCombine.h"

namespace yorune {

namespace {

struct Alias {
  std::string_view label;
  AppProfile profile;
};

constexpr std::array<Alias, 7> aliasLabels{{
    {"標準", AppProfile::standard},
    {"記号を半角", AppProfile::programming},
    {"コマンドを英字", AppProfile::terminal},
    {"IME を使わない", AppProfile::direct},
    {"IME をオフ", AppProfile::imeOff},
    {"IME をオン", AppProfile::imeOn},
    {"IME のオンオフを記憶", AppProfile::remembersMode},
}};

constexpr std::string_view asciiIdentifierSymbols = ".-_ +()&!#'~[]";

bool isTrimmedAtStart(char c) { return c == ' ' || c == '\t'; }
bool isTrimmedAtEnd(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// In a simple text every scalar is a character of its own, so the bytes decide where a
// character is a space, a tab or a comma; elsewhere a combining mark may join one (a space that
// a combining mark follows is no space). A part of a simple text cut at an ASCII byte is simple.

// Spaces and tabs off the start, spaces, tabs and carriage returns off the end, by character.
std::string_view trim(std::string_view text, bool simple) {
  if (simple) {
    std::size_t start = 0;
    while (start < text.size() && isTrimmedAtStart(text[start])) ++start;
    std::size_t end = text.size();
    while (end > start && isTrimmedAtEnd(text[end - 1])) --end;
    return text.substr(start, end - start);
  }
  const text::Characters characters(text);
  auto it = characters.begin();
  while (it != characters.end() && (*it).size() == 1 && isTrimmedAtStart((*it).front())) ++it;
  const std::size_t start = it.offset();
  std::size_t end = start;
  for (; it != characters.end(); ++it) {
    const std::string_view character = *it;
    if (character.size() != 1 || !isTrimmedAtEnd(character.front())) {
      end = it.offset() + character.size();
    }
  }
  return text.substr(start, end - start);
}

// How much of a line the bytes decide: all of an ASCII line, its characters for a simple one.
enum class LineKind : std::uint8_t { mixed, simple, ascii };

// The trimmed lines that are neither comments nor headers, trimmed in place, with their kinds.
struct RuleLines {
  std::vector<std::string> lines;
  std::vector<LineKind> kinds;
};

RuleLines ruleLines(std::string_view text) {
  RuleLines result{.lines = nonEmptyLines(text), .kinds = {}};
  std::vector<std::string>& lines = result.lines;
  result.kinds.reserve(lines.size());
  std::size_t kept = 0;
  for (std::string& line : lines) {
    const LineKind kind = ascii::isASCII(line)       ? LineKind::ascii
                          : text::isSimpleText(line) ? LineKind::simple
                                                     : LineKind::mixed;
    const bool simple = kind != LineKind::mixed;
    const std::string_view trimmedLine = trim(line, simple);
    if (trimmedLine.empty()) continue;
    if (simple ? trimmedLine.front() == '#' : text::hasPrefix(trimmedLine, "#")) continue;
    // Only the Kelvin sign and the dotted capital I lowercase into ASCII from outside it, and
    // neither gives a letter of the header, so comparing the ASCII letters decides.
    if (ascii::equalsLowercased(trimmedLine, ProfileRuleCSV::header)) continue;
    const std::size_t start = static_cast<std::size_t>(trimmedLine.data() - line.data());
    line.erase(start + trimmedLine.size());
    line.erase(0, start);
    if (&line != &lines[kept]) lines[kept] = std::move(line);
    result.kinds.push_back(kind);
    ++kept;
  }
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(kept), lines.end());
  return result;
}

struct Fields {
  std::string_view prefix;
  std::string_view mode;
};

// The two fields of a rule line, trimmed; none for a line of other than two.
std::optional<Fields> twoFields(std::string_view line, bool simple) {
  if (!simple) {
    const std::vector<std::string_view> parts =
        text::split(line, ",", {.omittingEmptySubsequences = false});
    if (parts.size() != 2) return std::nullopt;
    return Fields{trim(parts[0], false), trim(parts[1], false)};
  }
  const std::size_t comma = line.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  if (line.find(',', comma + 1) != std::string_view::npos) return std::nullopt;
  return Fields{trim(line.substr(0, comma), true), trim(line.substr(comma + 1), true)};
}

std::optional<AppProfile> profileOfMode(std::string_view mode, bool simple) {
  if (mode.empty()) return std::nullopt;
  // Every case name starts with a lowercase ASCII letter, and no label does.
  if (ascii::isLowercaseLetter(mode.front())) return parse<AppProfile>(mode);
  // A simple text is in NFC, as the labels are, so its bytes equal a label's exactly when the
  // texts are canonically equal.
  if (simple) {
    for (const Alias& alias : aliasLabels) {
      if (alias.label == mode) return alias.profile;
    }
    return std::nullopt;
  }
  const ProfileRuleCSV::Aliases& labels = ProfileRuleCSV::aliases();
  if (const auto found = labels.find(mode); found != labels.end()) return found->second;
  return std::nullopt;
}

// The ASCII characters an identifier may hold, by byte.
constexpr std::array<bool, 128> asciiIdentifierCharacters = [] {
  std::array<bool, 128> valid{};
  for (std::size_t c = 0; c < valid.size(); ++c) {
    valid[c] = ascii::isAlphanumeric(static_cast<char32_t>(c));
  }
  for (const char c : asciiIdentifierSymbols) valid[static_cast<unsigned char>(c)] = true;
  return valid;
}();

bool isValidASCIIIdentifierCharacter(char c) {
  return asciiIdentifierCharacters[static_cast<unsigned char>(c)];
}

bool hasValidEnds(std::string_view identifier) {
  constexpr std::string_view refusedFirst = "=+-@ ";
  return !identifier.empty() && refusedFirst.find(identifier.front()) == std::string_view::npos &&
         identifier.back() != ' ';
}

// Two ASCII scalars in a row are two characters (CR LF aside, which fails either way), and among
// ASCII only "A" to "Z", "a" to "z" are letters and "0" to "9" numbers.
bool isValidASCIIIdentifier(std::string_view identifier) {
  return hasValidEnds(identifier) &&
         static_cast<std::int64_t>(identifier.size()) <=
             DefaultSettings::maximumApplicationIdentifierLength &&
         std::all_of(identifier.begin(), identifier.end(), isValidASCIIIdentifierCharacter);
}

// Tests an ASCII prefix and writes it lowercased into `target` in the same pass; `target` is
// left unspecified when the prefix is invalid.
bool lowercaseValidASCIIIdentifier(std::string_view prefix, std::string& target) {
  if (!hasValidEnds(prefix) || static_cast<std::int64_t>(prefix.size()) >
                                   DefaultSettings::maximumApplicationIdentifierLength) {
    return false;
  }
  target.resize(prefix.size());
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (!isValidASCIIIdentifierCharacter(prefix[i])) return false;
    target[i] = ascii::lowercased(prefix[i]);
  }
  return true;
}

// The keys read so far hold their text in NFC, so that plain bytes decide equality and hash:
// two texts are canonically equal exactly when their NFC forms are equal.
struct NormalizedKeyHash {
  std::size_t operator()(const ProfileRuleCSV::RuleKey& key) const noexcept {
    std::size_t seed = std::hash<std::string>{}(key.application);
    hashCombine(seed, key.setsModeOnFocus ? 1 : 0);
    return seed;
  }
};

struct NormalizedKeyEqual {
  bool operator()(const ProfileRuleCSV::RuleKey& a, const ProfileRuleCSV::RuleKey& b) const {
    return a.setsModeOnFocus == b.setsModeOnFocus && a.application == b.application;
  }
};

}  // namespace

const std::set<std::string, std::less<>>& ProfileRuleCSV::identifierSymbols() {
  static const std::set<std::string, std::less<>> symbols{".", "-", "_", " ", "+", "(", ")",
                                                          "&", "!", "#", "'", "~", "[", "]"};
  return symbols;
}

bool ProfileRuleCSV::isValidIdentifier(std::string_view identifier) {
  if (ascii::isASCII(identifier)) return isValidASCIIIdentifier(identifier);
  if (!hasValidEnds(identifier)) return false;
  const auto& symbols = identifierSymbols();
  std::int64_t count = 0;
  for (std::string_view character : text::Characters(identifier)) {
    if (++count > DefaultSettings::maximumApplicationIdentifierLength) return false;
    if (!text::isLetter(character) && !text::isNumber(character) && !symbols.contains(character)) {
      return false;
    }
  }
  return true;
}

const ProfileRuleCSV::Aliases& ProfileRuleCSV::aliases() {
  static const Aliases table = [] {
    Aliases built;
    for (const Alias& alias : aliasLabels) built.emplace(std::string(alias.label), alias.profile);
    return built;
  }();
  return table;
}

ProfileRuleCSV::RuleKey::RuleKey(const ProfileRule& rule)
    : application(text::lowercased(rule.applicationPrefix)),
      setsModeOnFocus(yorune::setsModeOnFocus(rule.profile)) {}

bool ProfileRuleCSV::RuleKey::operator==(const RuleKey& other) const {
  return setsModeOnFocus == other.setsModeOnFocus &&
         text::canonicallyEqual(application, other.application);
}

std::ostream& ProfileRuleCSV::operator<<(std::ostream& out, const RuleKey& key) {
  return out << "RuleKey(applicationLength: " << text::characterCount(key.application)
             << ", setsModeOnFocus: " << (key.setsModeOnFocus ? "true" : "false") << ")";
}

std::vector<ProfileRule> ProfileRuleCSV::parse(std::string_view text) {
  std::vector<ProfileRule> rules;
  std::unordered_set<RuleKey, NormalizedKeyHash, NormalizedKeyEqual> keys;
  // One key whose text is reused line after line, so that a repeated key costs no allocation.
  RuleKey probe;
  const RuleLines offered = ruleLines(text);
  for (std::size_t i = 0; i < offered.lines.size(); ++i) {
    const LineKind kind = offered.kinds[i];
    const bool simple = kind != LineKind::mixed;
    const std::optional<Fields> parts = twoFields(offered.lines[i], simple);
    if (!parts) continue;
    const std::optional<AppProfile> profile = profileOfMode(parts->mode, simple);
    if (!profile) continue;
    const std::string_view prefix = parts->prefix;
    // The prefix of an ASCII line is ASCII, and ASCII is its own NFC form.
    if (kind == LineKind::ascii || ascii::isASCII(prefix)) {
      if (!lowercaseValidASCIIIdentifier(prefix, probe.application)) continue;
    } else {
      if (!isValidIdentifier(prefix)) continue;
      probe.application = text::nfc(text::lowercased(prefix));
    }
    probe.setsModeOnFocus = setsModeOnFocus(*profile);
    if (keys.contains(probe)) continue;
    keys.insert(probe);
    rules.push_back(ProfileRule{.applicationPrefix = std::string(prefix), .profile = *profile});
    if (static_cast<std::int64_t>(rules.size()) >= DefaultSettings::maximumProfileRules) break;
  }
  return rules;
}

std::string ProfileRuleCSV::write(std::span<const ProfileRule> rules) {
  std::string text(header);
  text += '\n';
  for (const ProfileRule& rule : rules) {
    text += rule.applicationPrefix;
    text += ',';
    text += name(rule.profile);
    text += '\n';
  }
  return text;
}

void ProfileRuleCSV::merge(std::span<const ProfileRule> imported, Settings& settings) {
  std::unordered_set<RuleKey> importedKeys;
  for (const ProfileRule& rule : imported) importedKeys.insert(RuleKey(rule));
  std::vector<ProfileRule>& rules = settings.profileRules;
  std::erase_if(rules,
                [&](const ProfileRule& rule) { return importedKeys.contains(RuleKey(rule)); });
  rules.insert(rules.begin(), imported.begin(), imported.end());
  settings.clampToValidRanges();
}

std::int64_t ProfileRuleCSV::ruleLineCount(std::string_view text) {
  return static_cast<std::int64_t>(ruleLines(text).lines.size());
}

}  // namespace yorune

std::size_t std::hash<yorune::ProfileRuleCSV::RuleKey>::operator()(
    const yorune::ProfileRuleCSV::RuleKey& key) const noexcept {
  std::size_t seed = yorune::text::canonicalHash(key.application);
  yorune::hashCombine(seed, key.setsModeOnFocus ? 1 : 0);
  return seed;
}
