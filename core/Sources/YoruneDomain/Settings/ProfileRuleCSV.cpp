#include "YoruneDomain/Settings/ProfileRuleCSV.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_set>
#include <utility>

#include "YoruneDomain/Script/TextLines.h"
#include "YoruneDomain/Settings/DefaultSettings.h"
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

// Spaces and tabs off the start, spaces, tabs and carriage returns off the end, by character:
// a space that a combining mark follows is no space.
std::string_view trim(std::string_view text) {
  if (ascii::isASCII(text)) {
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

// The trimmed lines that are neither comments nor headers, trimmed in place.
std::vector<std::string> ruleLines(std::string_view text) {
  std::vector<std::string> lines = nonEmptyLines(text);
  std::size_t kept = 0;
  for (std::string& line : lines) {
    const std::string_view trimmedLine = trim(line);
    if (trimmedLine.empty() || text::hasPrefix(trimmedLine, "#")) continue;
    // Only the Kelvin sign and the dotted capital I lowercase into ASCII from outside it, and
    // neither gives a letter of the header, so comparing the ASCII letters decides.
    if (ascii::equalsLowercased(trimmedLine, ProfileRuleCSV::header)) continue;
    const std::size_t start = static_cast<std::size_t>(trimmedLine.data() - line.data());
    line.erase(start + trimmedLine.size());
    line.erase(0, start);
    if (&line != &lines[kept]) lines[kept] = std::move(line);
    ++kept;
  }
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(kept), lines.end());
  return lines;
}

// The fields of a rule line, untrimmed; a comma that a combining mark follows is no separator.
std::vector<std::string_view> fields(std::string_view line) {
  if (!ascii::isASCII(line)) return text::split(line, ",", {.omittingEmptySubsequences = false});
  std::vector<std::string_view> result;
  std::size_t start = 0;
  for (std::size_t comma = line.find(','); comma != std::string_view::npos;
       comma = line.find(',', start)) {
    result.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
  result.push_back(line.substr(start));
  return result;
}

std::optional<AppProfile> profileOfMode(std::string_view mode) {
  if (const std::optional<AppProfile> profile = parse<AppProfile>(mode)) return profile;
  const ProfileRuleCSV::Aliases& labels = ProfileRuleCSV::aliases();
  if (const auto found = labels.find(mode); found != labels.end()) return found->second;
  return std::nullopt;
}

void assignLowercased(std::string& target, std::string_view text) {
  if (!ascii::isASCII(text)) {
    target = text::lowercased(text);
    return;
  }
  target.assign(text);
  for (char& c : target) c = ascii::lowercased(c);
}

bool isValidASCIIIdentifierCharacter(char c) {
  return ascii::isAlphanumeric(c) || asciiIdentifierSymbols.find(c) != std::string_view::npos;
}

}  // namespace

const std::set<std::string, std::less<>>& ProfileRuleCSV::identifierSymbols() {
  static const std::set<std::string, std::less<>> symbols{".", "-", "_", " ", "+", "(", ")",
                                                          "&", "!", "#", "'", "~", "[", "]"};
  return symbols;
}

bool ProfileRuleCSV::isValidIdentifier(std::string_view identifier) {
  if (identifier.empty()) return false;
  constexpr std::string_view refusedFirst = "=+-@ ";
  if (refusedFirst.find(identifier.front()) != std::string_view::npos) return false;
  if (identifier.back() == ' ') return false;
  // Two ASCII scalars in a row are two characters (CR LF aside, which fails either way), and
  // among ASCII only "A" to "Z", "a" to "z" are letters and "0" to "9" numbers.
  if (ascii::isASCII(identifier)) {
    return static_cast<std::int64_t>(identifier.size()) <=
               DefaultSettings::maximumApplicationIdentifierLength &&
           std::all_of(identifier.begin(), identifier.end(), isValidASCIIIdentifierCharacter);
  }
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
  std::unordered_set<RuleKey> keys;
  // One key whose text is reused line after line, so that a repeated key costs no allocation.
  RuleKey probe;
  for (const std::string& line : ruleLines(text)) {
    const std::vector<std::string_view> parts = fields(line);
    if (parts.size() != 2) continue;
    const std::optional<AppProfile> profile = profileOfMode(trim(parts[1]));
    if (!profile) continue;
    const std::string_view prefix = trim(parts[0]);
    if (!isValidIdentifier(prefix)) continue;
    assignLowercased(probe.application, prefix);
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

std::int64_t ProfileRuleCSV::ruleLineCount(std::string_view text) {
  return static_cast<std::int64_t>(ruleLines(text).size());
}

}  // namespace yorune

std::size_t std::hash<yorune::ProfileRuleCSV::RuleKey>::operator()(
    const yorune::ProfileRuleCSV::RuleKey& key) const noexcept {
  std::size_t seed = yorune::text::canonicalHash(key.application);
  yorune::hashCombine(seed, key.setsModeOnFocus ? 1 : 0);
  return seed;
}
